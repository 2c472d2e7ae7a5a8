#include "kxbase/jsonfile.h"

#include "libwq/platform.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <optional>

namespace {

constexpr char kTextSuffix[] = ".json";
constexpr char kBinarySuffix[] = ".bin";
constexpr char kUnreadSuffix[] = ".bad";

/// Empty for a file that is missing; nothing for one that has bytes and won't give them.
std::optional<QByteArray> contentOf(const QString& fileName)
{
    QFile file(SystemPath(fileName));
    if (file.size() == 0)
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return content.size() == file.size() ? std::optional(content) : std::nullopt;
}

QJsonDocument readDocument(const QString& fileName, int* parseError)
{
    QFile file(SystemPath(fileName));
    // QFile would log a warning for an empty name.
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};

    QJsonParseError result = {};
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &result);
    if (parseError)
        *parseError = result.error;
    return document;
}

bool replaceFile(const QString& fileName, const QByteArray& content, QIODevice::OpenMode mode)
{
    QSaveFile file(SystemPath(fileName));
    // QSaveFile::commit overlooks a failure of its own last flush, so flush first.
    return file.open(mode) && file.write(content) == content.size() && file.flush()
           && file.commit();
}

QString binaryTwin(QString fileName)
{
    return fileName.replace(kTextSuffix, kBinarySuffix);
}

} // namespace

QJsonObject ReadJsonFile(const QString& fileName, int* parseError)
{
    return readDocument(fileName, parseError).object();
}

QJsonObject ReadSettingsFile(const QString& fileName, QString& unreadFile, int* parseError)
{
    const QJsonDocument document = readDocument(fileName, parseError);
    const QFileInfo file(SystemPath(fileName));
    if (!document.isObject() && file.exists())
        unreadFile = file.absoluteFilePath();
    return document.object();
}

bool WriteJsonFile(const QString& fileName, const QJsonObject& object)
{
    return replaceFile(fileName, JsonToText(object), QIODevice::WriteOnly | QIODevice::Text);
}

bool SaveSettingsFile(const QString& fileName, const QJsonObject& object, QString& warning,
                      bool unread)
{
    const std::optional<QByteArray> old = contentOf(fileName);
    if (!old)
        return false;
    if (old->isEmpty() || (!unread && QJsonDocument::fromJson(*old).isObject()))
        return WriteJsonFile(fileName, object);

    const QString copy = fileName + kUnreadSuffix;
    if (!replaceFile(copy, *old, QIODevice::WriteOnly) || !WriteJsonFile(fileName, object))
        return false;
    warning = fileName + " was not read; what it held is now in " + copy;
    return true;
}

// Qt 5.15 deprecates its binary JSON, but that is the format of these files.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

QJsonObject ReadBinaryJsonFile(const QString& fileName)
{
    QFile file(SystemPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromBinaryData(file.readAll(), QJsonDocument::Validate).object();
}

bool WriteBinaryJsonFile(const QString& fileName, const QJsonObject& object)
{
    QString target = fileName;
    if (fileName.endsWith(kTextSuffix))
        target = binaryTwin(fileName);
    else if (!fileName.endsWith(kBinarySuffix))
        target += kBinarySuffix;
    return replaceFile(target, QJsonDocument(object).toBinaryData(), QIODevice::WriteOnly);
}

QT_WARNING_POP

QJsonObject ReadJsonFileAny(const QString& fileName, int* parseError)
{
    QJsonObject object = ReadBinaryJsonFile(binaryTwin(fileName));
    if (object.isEmpty())
        object = ReadJsonFile(fileName + ".dat");
    if (object.isEmpty())
        object = ReadJsonFile(fileName, parseError);
    return object;
}

void SetJsonMember(QJsonObject& object, const QString& key, const QJsonValue& value)
{
    const bool replacesText = object.value(key).isString();
    object.insert(key, value);
    if (!replacesText)
        return;

    QJsonObject rebuilt;
    for (auto member = object.constBegin(); member != object.constEnd(); ++member)
        rebuilt.insert(member.key(), member.value());
    object = rebuilt;
}

QByteArray JsonToText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonObject TextToJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

QStringList JsonArrayToStringList(const QJsonArray& array)
{
    QStringList strings;
    for (const QJsonValue& element : array)
        strings.append(element.toString());
    return strings;
}

QJsonArray StringListToJsonArray(const QStringList& strings)
{
    return QJsonArray::fromStringList(strings);
}
