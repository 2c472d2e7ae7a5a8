#pragma once

#include <kx/algorithmshared.h>

#include <QReadWriteLock>
#include <QVariant>

/// The values that the host sets and the algorithms read. Any thread may use it.
class CAlgorithmShared : public IAlgorithmShared
{
public:
    CAlgorithmShared();

    quint32 IGetUpdateTime() override;
    QStringList IGetStringList(const QString& key) override;
    int IGetInt(const QString& key, int defaultValue) override;

    void setValue(const QString& key, const QVariant& value);

private:
    void updateTime();

    QVariantMap m_mapValues;
    quint32 m_nUpdateTime = 0;
    QReadWriteLock m_lock; ///< Guards the two above.
};
