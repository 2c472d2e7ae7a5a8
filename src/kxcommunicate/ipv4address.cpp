#include "kxcommunicate/ipv4address.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kFieldCount = 4;
constexpr int kMaxFieldDigits = 3;
constexpr uint kMaxFieldValue = 255;

bool isField(const QString& text)
{
    const auto isDigit = [](QChar character) { return character >= '0' && character <= '9'; };
    return !text.isEmpty() && text.size() <= kMaxFieldDigits
           && std::all_of(text.begin(), text.end(), isDigit) && text.toUInt() <= kMaxFieldValue;
}

} // namespace

bool IsIPv4Address(const QString& text)
{
    const QStringList fields = text.split('.');
    return fields.size() == kFieldCount && std::all_of(fields.begin(), fields.end(), isField);
}

std::optional<QHostAddress> ParseIPv4Address(const QString& text)
{
    if (!IsIPv4Address(text))
        return std::nullopt;

    quint32 address = 0;
    for (const QString& field : text.split('.'))
        address = address << 8 | field.toUInt();
    return QHostAddress(address);
}

QString PeerAddressText(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return (isIPv4 ? QHostAddress(ipv4) : address).toString();
}
