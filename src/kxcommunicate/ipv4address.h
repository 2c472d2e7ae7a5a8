#pragma once

#include <QHostAddress>

#include <optional>

constexpr int kMaxTcpPort = 65535;

/// Whether the text is four dotted fields, each of one to three digits and at most 255.
bool IsIPv4Address(const QString& text);

/// The address that such a text spells; none for any other. The fields are decimal: QHostAddress
/// would take a leading zero for octal, and 192.168.001.010 for another machine.
std::optional<QHostAddress> ParseIPv4Address(const QString& text);

/// An IPv4 peer in dotted form, also where a socket that serves IPv6 too has mapped it.
QString PeerAddressText(const QHostAddress& address);
