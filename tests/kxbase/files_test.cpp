/*
 * Checks that JSON files are replaced whole or not at all, which of several variants of a file is
 * read, and which settings file belongs to an application. The tests work on real files below a
 * station's directory. Failing disks and unreadable files are set up by guard objects in a block
 * of their own, so that the checks after it can read the files again.
 */
#include "kxbase/hostfiles.h"
#include "kxbase/jsonfile.h"

#include "support/fulldisk.h"
#include "support/testing.h"
#include "support/unreadablefile.h"

#include <QDir>
#include <QJsonParseError>
#include <QScopeGuard>

namespace {

class JsonFile : public testing::Test
{
protected:
    const TestStation station;
    // Longer than the other object, so writing over it without truncation would leave a tail that
    // breaks the JSON.
    const QJsonObject before = {{"text", "a long text that the next write must not leave behind"}};
    const QJsonObject after = {{"number", 1234567}};
};

} // namespace

TEST_F(JsonFile, TellsAMissingFileFromABadOneByTheParseErrorAlone)
{
    station.write("array.json", "[1]");
    station.write("broken.json", "{\"a\":");
    station.write("empty.json", "");

    const auto errorOf = [&](const char* name) {
        // Starts as "not opened", so a read that reports nothing would show for the files that do
        // exist.
        int error = kJsonFileNotOpened;
        EXPECT_TRUE(ReadJsonFile(station.path(name), &error).isEmpty());
        EXPECT_TRUE(ReadJsonFile(station.path(name)).isEmpty());
        return error;
    };
    EXPECT_EQ(errorOf("missing.json"), kJsonFileNotOpened);
    // An array is valid JSON but no object: the result is empty although there is no error.
    EXPECT_EQ(errorOf("array.json"), QJsonParseError::NoError);
    EXPECT_GT(errorOf("broken.json"), 0);
    EXPECT_GT(errorOf("empty.json"), 0);
}

TEST_F(JsonFile, IsReplacedWholeThroughAPathWithBackslashes)
{
    const QString path = station.path("config\\a.json");
    ASSERT_TRUE(WriteJsonFile(path, before));
    ASSERT_TRUE(WriteJsonFile(path, after));
    EXPECT_EQ(ReadJsonFile(path), after);
    // Read back with a slash, which proves that the backslash named a directory and did not become
    // part of the file name.
    EXPECT_EQ(TextToJson(station.read("config/a.json")), after);
}

TEST_F(JsonFile, SurvivesAWriteThatFails)
{
    const QString path = station.path("config/a.json");
    ASSERT_TRUE(WriteJsonFile(path, before) && WriteBinaryJsonFile(path, before));

    bool written = false;
    {
        const FullDisk full;
        // The binary write runs when the first has failed, as it should. Had the first succeeded,
        // the test would fail anyway.
        written = WriteJsonFile(path, after) || WriteBinaryJsonFile(path, after);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadJsonFile(path), before);
    EXPECT_EQ(ReadBinaryJsonFile(station.path("config/a.bin")), before);
    // The listing would also show a temporary file left by the failed writes.
    EXPECT_EQ(QDir(station.path("config")).entryList(QDir::Files),
              QStringList({"a.bin", "a.json"}));
    EXPECT_FALSE(WriteJsonFile(station.path("nowhere/a.json"), after));
}

TEST_F(JsonFile, OfSettingsIsNotReplacedWhileItCannotBeRead)
{
    const QString path = station.path("config/a.json");
    ASSERT_TRUE(WriteJsonFile(path, before));
    {
        const UnreadableFile unreadable(path);
        QString warning;
        // The write itself might succeed here, but it would wipe out settings that nobody could
        // read first.
        EXPECT_FALSE(SaveSettingsFile(path, after, warning));
    }
    EXPECT_EQ(ReadJsonFile(path), before);
}

// ".json" gives way to ".bin" and ".bin" stays, while another suffix is kept and extended: "c.txt"
// becomes "c.txt.bin".
TEST_F(JsonFile, InBinaryAlwaysEndsInBin)
{
    for (const char* name : {"a.json", "b.bin", "c.txt"})
        EXPECT_TRUE(WriteBinaryJsonFile(station.path("config/") + name, after));
    EXPECT_EQ(QDir(station.path("config")).entryList(QDir::Files),
              QStringList({"a.bin", "b.bin", "c.txt.bin"}));
}

// The less preferred files stay in place as better ones are added, so each answer is a choice. The
// damaged a.bin is passed over for the dat file until a good one replaces it.
TEST_F(JsonFile, OfAnyVariantPrefersBinaryThenDatThenText)
{
    const QString path = station.path("a.json");
    const auto source = [&] { return ReadJsonFileAny(path).value("from").toString(); };

    station.writeJson("a.json", {{"from", "text"}});
    EXPECT_EQ(source(), "text");
    station.writeJson("a.json.dat", {{"from", "dat"}});
    station.write("a.bin", "damaged");
    EXPECT_EQ(source(), "dat");
    WriteBinaryJsonFile(path, {{"from", "binary"}});
    EXPECT_EQ(source(), "binary");
}

TEST(JsonArray, KeepsThePlaceOfAnElementThatIsNoString)
{
    // The 1 becomes an empty string; if it were dropped, "b" would move from index 2 to 1.
    EXPECT_EQ(StringListToJsonArray(JsonArrayToStringList({"a", 1, "b"})),
              QJsonArray({"a", "", "b"}));
}

TEST(HostSettings, AreNamedAfterTheApplicationLessOneSmallD)
{
    TestStation station;
    // Each file has its own name as its one user key, so the keys read tell which file was used.
    for (const char* name : {"app", "line", "lined", "lineD"})
        station.writeJson(QString("settings/%1.json").arg(name),
                          {{"user", QJsonObject{{name, 1}}}});
    // The application name belongs to the whole process, and later tests would inherit it.
    const auto restoreName = qScopeGuard([] { QCoreApplication::setApplicationName({}); });

    // "lined" reads line.json although lined.json exists, and "linedd" loses one d, not two. A
    // capital D stays, and "x", which has no file, falls back to app.json.
    const std::pair<const char*, const char*> cases[] = {
        {"line", "line"}, {"lined", "line"}, {"linedd", "lined"}, {"lineD", "lineD"}, {"x", "app"}};
    for (const auto& [application, file] : cases) {
        QCoreApplication::setApplicationName(application);
        EXPECT_EQ(ReadUserSettings(*station.hostPaths()).keys(), QStringList{file}) << application;
    }
}
