#pragma once

#include <QJsonObject>
#include <QReadWriteLock>
#include <QVariant>

class IAlgorithmResult
{
public:
    virtual ~IAlgorithmResult() = default;

    /// All results. Every number in them, however deep, is a double.
    virtual QVariantMap IGetResultMap() = 0;
};

/// The named results that the algorithms and the host set and add to. Any thread may use it.
class CAlgorithmResult : public IAlgorithmResult
{
public:
    QVariantMap IGetResultMap() override;

    void setValue(const QString& key, const QVariant& value);

    /// Starts the result with the value, or adds the value to it.
    /// @return false, with nothing changed, when there are not two numbers to add.
    bool addValue(const QString& key, const QVariant& value);

private:
    QJsonObject m_jsonResult;
    QReadWriteLock m_lock; ///< Guards m_jsonResult.
};
