#include "kxcorectrl/algorithmresult.h"

#include "kxbase/jsonfile.h"

#include <QJsonArray>

namespace {

QVariantMap toMap(const QJsonObject& object);

/// As QJsonValue::toVariant, which however hands a whole number back as an integer.
QVariant toVariant(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isObject())
        return toMap(value.toObject());
    if (!value.isArray())
        return value.toVariant();

    const QJsonArray array = value.toArray();
    QVariantList list;
    for (const QJsonValue& element : array)
        list.append(toVariant(element));
    return list;
}

QVariantMap toMap(const QJsonObject& object)
{
    QVariantMap map;
    for (auto member = object.begin(); member != object.end(); ++member)
        map.insert(member.key(), toVariant(member.value()));
    return map;
}

} // namespace

QVariantMap CAlgorithmResult::IGetResultMap()
{
    QReadLocker lock(&m_lock);
    return toMap(m_jsonResult);
}

void CAlgorithmResult::setValue(const QString& key, const QVariant& value)
{
    QWriteLocker lock(&m_lock);
    SetJsonMember(m_jsonResult, key, QJsonValue::fromVariant(value));
}

bool CAlgorithmResult::addValue(const QString& key, const QVariant& value)
{
    QWriteLocker lock(&m_lock);
    const QJsonValue present = m_jsonResult.value(key);
    if (present.isUndefined()) {
        m_jsonResult.insert(key, QJsonValue::fromVariant(value));
        return true;
    }

    bool isNumber = false;
    const double addend = value.toDouble(&isNumber);
    if (!isNumber || !present.isDouble())
        return false;
    m_jsonResult.insert(key, present.toDouble() + addend);
    return true;
}
