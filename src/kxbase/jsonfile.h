#pragma once

/// @file
/// JSON objects to and from files and text. Nothing here logs: a reader that fails gives an empty
/// object, and a writer that fails gives false and leaves the old file as it was.

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

/// Preset a parse error variable to this to tell a file that can't be opened from a bad one.
constexpr int kJsonFileNotOpened = -1;

/// parseError, if given, receives the QJsonParseError code (0 for none) once the file is open.
QJsonObject ReadJsonFile(const QString& fileName, int* parseError = nullptr);

/// ReadJsonFile for settings that SaveSettingsFile will write back.
/// @param unreadFile set to the file's absolute path when it is there but gives no JSON object.
QJsonObject ReadSettingsFile(const QString& fileName, QString& unreadFile,
                             int* parseError = nullptr);

/// Replaces the file atomically with indented text.
bool WriteJsonFile(const QString& fileName, const QJsonObject& object);

/// WriteJsonFile for settings that must not be lost unseen. A file that holds something other than
/// a JSON object, or that the caller knows it has not read, is first copied to its name + ".bad".
/// Where that copy fails, so does the save.
/// @param warning set once such a file has been replaced, for the caller to log.
bool SaveSettingsFile(const QString& fileName, const QJsonObject& object, QString& warning,
                      bool unread = false);

/// Reads Qt's binary JSON.
QJsonObject ReadBinaryJsonFile(const QString& fileName);

/// Writes Qt's binary JSON to the name with ".bin" in place of ".json", or else after it.
bool WriteBinaryJsonFile(const QString& fileName, const QJsonObject& object);

/// The first object that isn't empty of: the binary twin, the name + ".dat", the file itself.
/// Only the last reports to parseError.
QJsonObject ReadJsonFileAny(const QString& fileName, int* parseError = nullptr);

/// QJsonObject::insert for an object that lives long. Qt 5.15's own keeps the bytes of every text
/// that it replaces until the object dies.
void SetJsonMember(QJsonObject& object, const QString& key, const QJsonValue& value);

QByteArray JsonToText(const QJsonObject& object);
QJsonObject TextToJson(const QByteArray& text);

/// An element that is no string gives an empty one.
QStringList JsonArrayToStringList(const QJsonArray& array);
QJsonArray StringListToJsonArray(const QStringList& strings);
