#pragma once

/// @file
/// Everything in which Windows and Linux differ. No other file asks which of them it runs on.

#include <QByteArray>
#include <QString>

/// ".dll" or ".so".
QString LibrarySuffix();

/// Keeps the library that holds this code in memory until the process ends, whoever unloads it.
void PinThisLibrary();

/// The number of logical processors, at least 1.
int getProcessorCount();

/// The path as this system opens it. Records and JSON files separate with backslashes everywhere,
/// so that a station's files move between systems; call this where a path meets the file system.
QString SystemPath(const QString& path);
QByteArray SystemPath(const QByteArray& utf8Path);

/// Whether the name is the absolute path of a character device, such as a pseudo-terminal or a link
/// in /dev/serial/by-id, which QSerialPortInfo doesn't list. Never on Windows.
bool IsSerialDevicePath(const QString& name);
