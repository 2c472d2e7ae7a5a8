// What the two save operations write, a restarted library reads.

#include "system/systemtest.h"

#include "support/fulldisk.h"
#include "support/unreadablefile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <thread>

namespace {

constexpr char kCameraFile[] = "config/camera.json";
constexpr char kChannelFile[] = "config/communicate.json";

// Pairs each file with the member function that saves it, so that a test can put both through the
// same steps with (core->*save)(path).
const std::pair<QString, bool (ICoreCtrl::*)(const QString&)> kSaves[] = {
    {kCameraFile, &ICoreCtrl::ISaveCameraConfig}, {kChannelFile, &ICoreCtrl::ISaveCommConfig}};

class Saving : public SystemTest
{
protected:
    /// Saves both files, and then restarts the library and has it save them again. Whatever is
    /// still in them has been written, read and written.
    void saveAcrossARestart()
    {
        // The first round reads what the test wrote, the second what the first one saved. A value
        // saved in a form that the loader does not take is therefore lost by the end, where the
        // caller compares.
        for (int run = 0; run < 2; ++run) {
            start();
            addStrayKey(kCameraFile);
            addStrayKey(kChannelFile);
            EXPECT_TRUE(core->ISaveCameraConfig(station.path(kCameraFile)));
            EXPECT_TRUE(core->ISaveCommConfig(station.path(kChannelFile)));
            // Freed inside the loop, so that the second start has nothing but the files to go by.
            station.free();
        }
    }

private:
    /// A save drops this key, so a file that was never written does not pass for a saved one.
    void addStrayKey(const char* file)
    {
        QJsonObject object = station.readJson(file);
        object["stray"] = true;
        station.write(file, QJsonDocument(object).toJson());
    }
};

} // namespace

TEST_F(Saving, LosesNoKeyOfAnyCameraOrWindow)
{
    // No value is its key's default, and the host has enabled neither camera.
    const QByteArray camera = R"(
        "id": 1, "type": 141, "showname": "Läufer", "width": 2, "height": 3, "format": "BGR24",
        "zoom": 4, "folder": "D:\\frames\\", "save": 5, "save_img_suffix": "_a.png", "algorithm": 6,
        "rely_on_camera": "other", "exposure": 7, "board_type": 8, "board_num": 9, "gain": 10,
        "board_name": "board", "board_config_file": "board.cfg", "loop": 11, "mac_address": "0a:0b",
        "camera_file": "camera.cfg", "savefile_rgb_swapped": 1, "auto_push": 0)";
    const QByteArray window = R"(
        "device": "Line", "images": 3, "buffers": 1, "bitsperpixel": 24, "buffer_w": 5,
        "buffer_h": 6, "mirror": 2, "cache_origin": true, "rgb_swapped": true)";
    // The camera "Line" has its algorithm_dll as a string with leading zeros, which would come
    // back as 7 if it were kept as a number. The two window names differ only in case, so matching
    // without case would lose one. The pool's unknown key has to survive, unlike the stray key at
    // the top level.
    station.write(kCameraFile, R"({"pool": {"framerate": 12, "unknown": true},
        "devices": {"Line": {"algorithm_dll": "007", "auto_open": true, )"
                                   + camera + R"(},
                    "Spare": {"algorithm_dll": 12, "auto_open": false, )"
                                   + camera + R"(}},
        "windows": {"View": {"index": 1, )"
                                   + window + R"(}, "view": {"index": 2, )" + window + "}}}");
    const QJsonObject written = station.readJson(kCameraFile);
    // Guards the pieced-together literal: if sections were missing here, the comparison at the end
    // could hold between two objects that both lack them.
    ASSERT_EQ(written.size(), 3);

    saveAcrossARestart();
    EXPECT_EQ(station.readJson(kCameraFile), written);
}

TEST_F(Saving, LosesNoKeyOfAnyChannelNorARecordThatHasNone)
{
    const QByteArray packets = R"("bound": 19200, "trigger_interval": 1, "meterdecode_interval": 2,
                                  "heart_beat_interval": 3, "usb_pid": 4, "usb_vid": 5)";
    // Two records share the name "c" and differ in type, so a library that told them apart by name
    // alone would keep five of the six. The comparison below is of arrays, in which the order of
    // the records counts too.
    station.write(kChannelFile, R"({"COM": [
        {"name": "a serial", "type": 1, )"
                                    + packets + R"(},
        {"name": "b usb, but no library", "type": 2, )"
                                    + packets + R"(},
        {"name": "c", "type": 3, "host_address": "127.0.0.6", "host_port": 7,
         "heart_beat_interval": 8},
        {"name": "c", "type": 4, "listen_address": "127.0.0.9", "listen_port": 10,
         "max_session": 11},
        {"name": "d", "type": 5, "client_port": 12},
        {"name": "e", "type": 6, "host_address": "127.0.0.13", "host_port": 14, "max_session": 15,
         "listen_address": "127.0.0.16", "listen_port": 17, "client_port": 18, )"
                                    + packets + "}]}");
    const QJsonObject written = station.readJson(kChannelFile);
    ASSERT_EQ(written["COM"].toArray().size(), 6);

    saveAcrossARestart();
    EXPECT_EQ(station.readJson(kChannelFile), written);
}

TEST_F(Saving, FirstCopiesAFileThatWasNotReadButNoOther)
{
    const struct
    {
        // Broken JSON and an array at the top level both count as not read. An empty object does
        // not, and an empty file has nothing to keep, so these two leave the older copy alone.
        QByteArray content;
        QByteArray copy;
        int warnings;
    } cases[] = {{"{typo", "{typo", 1}, {"[1]", "[1]", 1}, {"{}", "older", 0}, {"", "older", 0}};
    start();
    for (const auto& [file, save] : kSaves) {
        for (const auto& [content, copy, warnings] : cases) {
            station.write(file, content);
            // Shows both that a new copy replaces an older one and that a save with nothing to
            // copy does not touch it.
            station.write(file + ".bad", "older");
            const LogCapture log;
            const QString path = station.path(file);
            EXPECT_TRUE((core->*save)(path));
            EXPECT_FALSE(station.readJson(file).isEmpty());
            EXPECT_EQ(station.read(file + ".bad"), copy);
            EXPECT_EQ(log.count(QtWarningMsg,
                                path + " was not read; what it held is now in " + path + ".bad"),
                      warnings);
        }
    }
}

TEST_F(Saving, CopiesAFileThatWasNotReadAtTheStartThoughItCanBeNow)
{
    // Readable content, which a save would not copy for its own sake. A copy of it can only come
    // from what happened at the start.
    const QByteArray good = R"({"corrected": 1})";
    const struct
    {
        const char* atStart; ///< Null for no file.
        // Whether the file is unreadable while the library starts. The two "{}" cases differ in
        // nothing else, so it is the failed read that calls for the copy, not the content.
        bool held;
        QByteArray copy;
    } cases[] = {{"{typo", false, good}, {"[1]", false, good},   {"", false, good},
                 {"{}", true, good},     {"{}", false, "older"}, {nullptr, false, "older"}};
    for (const auto& [file, save] : kSaves) {
        for (const auto& [atStart, held, copy] : cases) {
            QFile::remove(station.path(file));
            if (atStart)
                station.write(file, atStart);
            std::optional<UnreadableFile> hold;
            if (held)
                hold.emplace(station.path(file));
            start();
            // Let go after the start and before the write, so that the save finds a file it can
            // read.
            hold.reset();

            station.write(file, good);
            station.write(file + ".bad", "older");
            const LogCapture log;
            EXPECT_TRUE((core->*save)(station.path(file)));
            EXPECT_EQ(station.read(file + ".bad"), copy) << atStart;
            EXPECT_EQ(log.count(QtWarningMsg, " was not read; "), copy == good ? 1 : 0);
            station.free();
        }
    }
}

TEST_F(Saving, OwesThatCopyUntilTheFirstSaveThatReplacesTheFileHoweverSpelt)
{
    const QByteArray good = R"({"corrected": 1})";
    ASSERT_TRUE(QFile::link(station.path("."), station.path("link")));
    station.write(kCameraFile, "{typo");
    station.write(kChannelFile, "{typo");
    start();
    const LogCapture log;
    for (const auto& [file, save] : kSaves) {
        station.write(file, good);
        station.write("export.json", good);
        // A save to another path gets no copy beside it, and must not settle what is owed for the
        // configured file.
        EXPECT_TRUE((core->*save)(station.path("export.json")));
        EXPECT_FALSE(QFile::exists(station.path("export.json.bad")));
        {
            // The result of this save is not checked. What counts is that the copy is right after
            // the next one, when the disk has room again.
            const FullDisk full;
            (core->*save)(station.path(file));
        }

        // The same file by another spelling: a relative path, through the link, with backslashes
        // and a "." in it.
        EXPECT_TRUE((core->*save)(QDir().relativeFilePath(station.path("link")) + "\\.\\" + file));
        EXPECT_EQ(station.read(file + ".bad"), good);
        // By now the file holds the library's own output. A second copy would put that in place of
        // the good content.
        EXPECT_TRUE((core->*save)(station.path(file)));
        EXPECT_EQ(station.read(file + ".bad"), good);
    }
}

TEST_F(Saving, OwesThatCopyForAFileThatIsTakenAwayUnlessASaveWritesItAnew)
{
    station.write(kCameraFile, "{typo");
    station.write(kChannelFile, "{typo");
    start();
    QFile::remove(station.path(kCameraFile));
    QFile::remove(station.path(kChannelFile));
    // The first save writes the missing file anew, which settles the debt. If it did not, the
    // second would copy the file that the first has written.
    for (int save = 0; save < 2; ++save)
        EXPECT_TRUE(core->ISaveCommConfig(station.path(kChannelFile)));
    EXPECT_FALSE(QFile::exists(station.path(kChannelFile) + ".bad"));

    // An empty object is not copied on its own account, so the copy shows that the debt outlived
    // the removal.
    station.write(kCameraFile, "{}");
    EXPECT_TRUE(core->ISaveCameraConfig(station.path(kCameraFile)));
    EXPECT_EQ(station.read(QString(kCameraFile) + ".bad"), "{}");
}

TEST_F(Saving, LetsTheMessageHandlerWaitForAnotherSave)
{
    start();
    std::vector<std::thread> others;
    std::atomic<size_t> saved{0};
    // Each message starts a save on another thread and waits for it to succeed. If the library
    // logged while it held a lock that saving needs, the wait would run out.
    const LogCapture log([&] {
        others.emplace_back([&] { saved += core->ISaveCommConfig(station.path("other.json")); });
        EXPECT_TRUE(eventually([&] { return saved == others.size(); }));
    });
    for (const auto& [file, save] : kSaves) {
        station.write(file, "{typo");
        EXPECT_TRUE((core->*save)(station.path(file)));
        EXPECT_FALSE((core->*save)({})); // As from a file dialog that was cancelled.
    }
    for (std::thread& other : others)
        other.join();
    // Two messages for each of the two files: one for the copy of the typo, one for the save
    // without a path.
    EXPECT_EQ(saved, 4U);
}

TEST_F(Saving, ThatFailsSaysSoAndLeavesTheOldFile)
{
    station.configureCameras(R"("Top": {"type": 140})");
    const QByteArray before = station.read(kCameraFile);
    start();

    const LogCapture log;
    EXPECT_FALSE(core->ISaveCommConfig(station.path("nowhere/communicate.json")));
    // Kept in a variable and checked once the disk has room again.
    bool saved = true;
    {
        const FullDisk full;
        saved = core->ISaveCameraConfig(station.path(kCameraFile));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(station.read(kCameraFile), before);
    EXPECT_EQ(log.count(QtWarningMsg, "Couldn't open save file - "), 2);
}
