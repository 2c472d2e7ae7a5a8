#include "kximgproc/algorithmoption.h"

#include "kxbase/jsonfile.h"
#include "kxbase/logging.h"
#include "kximgproc/sqlitealgorithm.h"

#include <QBuffer>
#include <QJsonParseError>
#include <QScopeGuard>

#include <utility>

namespace {

bool isNumber(const QJsonValue& value)
{
    return value.isDouble();
}

bool isString(const QJsonValue& value)
{
    return value.isString();
}

bool isPresent(const QJsonValue& value)
{
    return !value.isUndefined();
}

} // namespace

CAlgorithmOption::CAlgorithmOption(QString basePath, int id, QSqliteAlgorithm* db)
    : m_nId(id), m_strPath(std::move(basePath)), m_pDb(db)
{
    int parseError = kJsonFileNotOpened;
    m_json = ReadJsonFile(workingFile(), &parseError);
    m_bUnread = parseError != QJsonParseError::NoError;
    if (m_bUnread)
        m_json = ReadJsonFile(defaultsFile());
    m_pDb->CreateTable(m_nId);
}

int CAlgorithmOption::IGetInt(const QString& key, int defaultValue)
{
    return storedOrInsert(key, defaultValue, isNumber).toInt(defaultValue);
}

void CAlgorithmOption::ISetInt(const QString& key, int value)
{
    Insert(key, value);
}

QString CAlgorithmOption::IGetString(const QString& key, const QString& defaultValue)
{
    return storedOrInsert(key, defaultValue, isString).toString(defaultValue);
}

void CAlgorithmOption::ISetString(const QString& key, const QString& value)
{
    Insert(key, value);
}

QVariant CAlgorithmOption::IGetValue(const QString& key, const QVariant& defaultValue)
{
    const QJsonValue value = storedOrInsert(key, defaultValue, isPresent);
    return isPresent(value) ? value.toVariant() : defaultValue;
}

void CAlgorithmOption::ISetValue(const QString& key, const QVariant& value)
{
    Insert(key, QJsonValue::fromVariant(value));
}

QJsonObject CAlgorithmOption::IGetObject(const QString& key)
{
    return stored(key).toObject();
}

QVariantMap CAlgorithmOption::IToVariantMap()
{
    QReadLocker lock(&m_lock);
    return m_json.toVariantMap();
}

bool CAlgorithmOption::ISave(bool wait)
{
    if (!m_bDirty)
        return true;

    if (wait)
        m_lock.lockForWrite();
    else if (!m_lock.tryLockForWrite())
        return false;

    QString warning;
    const auto unlockAndWarn = qScopeGuard([&] {
        m_lock.unlock(); // The log goes to the host's message handler.
        if (!warning.isEmpty())
            qCWarning(lcImgProc).noquote() << warning;
    });

    // Every image thread sees the same change, and the first to get here saves it for all.
    if (m_bDirty && SaveSettingsFile(workingFile(), m_json, warning, m_bUnread))
        m_bDirty = m_bUnread = false;
    return !m_bDirty;
}

bool CAlgorithmOption::ISaveData(const QString& key, int type, const QByteArray& data)
{
    return m_pDb->Replace(m_nId, key, type, data);
}

bool CAlgorithmOption::ISaveData(const QString& key, int type, QBuffer* buffer)
{
    return buffer && ISaveData(key, type, buffer->data());
}

bool CAlgorithmOption::ILoadData(const QString& key, int type, QByteArray* data)
{
    return data && m_pDb->Select(m_nId, key, type, *data);
}

bool CAlgorithmOption::IDeleteData(const QString& key)
{
    return m_pDb->Delete(m_nId, key);
}

QStringList CAlgorithmOption::IKeys(int type)
{
    return m_pDb->Keys(m_nId, type);
}

QString CAlgorithmOption::defaultsFile() const
{
    return m_strPath + '_' + QString::number(m_nId) + ".json";
}

QString CAlgorithmOption::workingFile() const
{
    return defaultsFile() + ".dat";
}

QJsonValue CAlgorithmOption::stored(const QString& key)
{
    QReadLocker lock(&m_lock);
    return m_json.value(key);
}

QJsonValue CAlgorithmOption::Insert(const QString& key, const QJsonValue& value, Usable keep)
{
    QWriteLocker lock(&m_lock);
    if (keep && keep(m_json.value(key)))
        return m_json.value(key);
    SetJsonMember(m_json, key, value);
    m_bDirty = true;
    lock.unlock(); // The log goes to the host's message handler.

    qCDebug(lcImgProc, "Insert value in algorithm_%d.json;key=%s, value=%s", m_nId,
            qUtf8Printable(key), qUtf8Printable(value.toString("NULL")));
    return QJsonValue::Undefined;
}

template <typename Default>
QJsonValue CAlgorithmOption::storedOrInsert(const QString& key, const Default& defaultValue,
                                            Usable usable)
{
    const QJsonValue value = stored(key);
    if (usable(value))
        return value;
    // The key may be set between the two locks, and a default must not undo that.
    return Insert(key, QJsonValue::fromVariant(defaultValue), usable);
}
