/*
 * Keeps named values in a map behind a read-write lock: lookups can run side by side, while
 * setValue waits for them, changes the map and stamps the store with the time.
 */
#include "kxcorectrl/algorithmshared.h"

#include <QDateTime>

CAlgorithmShared::CAlgorithmShared()
{
    setValue("app_status", 0);
}

quint32 CAlgorithmShared::IGetUpdateTime()
{
    QReadLocker lock(&m_lock);
    return m_nUpdateTime;
}

QStringList CAlgorithmShared::IGetStringList(const QString& key)
{
    QReadLocker lock(&m_lock);
    return m_mapValues.value(key).toStringList();
}

int CAlgorithmShared::IGetInt(const QString& key, int defaultValue)
{
    QReadLocker lock(&m_lock);
    bool isNumber = false;
    const int value = m_mapValues.value(key).toInt(&isNumber);
    // A missing key or a text such as "abc" gives defaultValue; a stored "12" gives 12.
    return isNumber ? value : defaultValue;
}

void CAlgorithmShared::setValue(const QString& key, const QVariant& value)
{
    QWriteLocker lock(&m_lock);
    m_mapValues.insert(key, value);
    updateTime();
}

// Call it with m_lock held for writing.
void CAlgorithmShared::updateTime()
{
    m_nUpdateTime = static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
}
