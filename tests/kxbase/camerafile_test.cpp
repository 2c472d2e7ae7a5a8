/*
 * Checks the conversion between the camera file's JSON and its structs in both directions: which
 * key fills which field, what replaces a missing or unfit value, and what a save takes over from
 * the file it replaces. Two tests run on a full file, to notice a key that is dropped or swapped;
 * the others use small texts. Their helpers shrink a case to one device, which readCamera wraps
 * into a file and writeCamera picks out of the saved one.
 */
#include "kxbase/camerafile.h"

#include "kxbase/jsonfile.h"
#include "support/testing.h"

namespace {

// A text that yields an empty object fails the test and is shown, so a typo in a test's own JSON
// does not pass for a file without settings.
QJsonObject json(const QByteArray& text)
{
    const QJsonObject object = TextToJson(text);
    EXPECT_FALSE(object.isEmpty()) << text.constData();
    return object;
}

// The keys may be empty, which leaves a device "A" without settings. Should no camera be read,
// value(0) gives a default one, so the test fails on a value instead of crashing.
tagCAMERA_CONFIG readCamera(const QByteArray& keys)
{
    return CameraFileFromJson(json(R"({"devices": {"A": {)" + keys + "}}}")).cameras.value(0);
}

// A camera that was not saved under its name gives an empty object, in which the keys looked up
// are undefined.
QJsonObject writeCamera(const tagCAMERA_CONFIG& camera, const QJsonObject& replaced = {})
{
    const QJsonObject root = CameraFileToJson({camera}, {}, replaced);
    return root["devices"].toObject().value(camera.name).toObject();
}

/// Every key, and none with its default.
constexpr char kFullFile[] = R"({
    "pool": {"triggermode": 2, "triggerdirection": 3, "framerate": 4, "fixedframes": 5},
    "devices": {"Top": {
        "id": 1, "type": 141, "showname": "Oberseite ü", "width": 2, "height": 3, "zoom": 4,
        "format": "BGR24", "folder": "D:\\img\\", "save": 200, "save_img_suffix": ".png",
        "algorithm": 6, "rely_on_camera": "Side", "exposure": 7, "board_type": 8, "board_num": 9,
        "board_name": "board", "board_config_file": "board.ccf", "gain": -10, "loop": 11,
        "savefile_rgb_swapped": 1, "mac_address": "0a:0b", "auto_push": 0, "auto_open": false,
        "camera_file": "top.cam", "algorithm_dll": "edge"}},
    "windows": {
        "main": {"device": "Top", "images": 3, "buffers": 1, "bitsperpixel": 8, "index": 4,
                 "buffer_w": 640, "buffer_h": 480, "mirror": 2, "cache_origin": true,
                 "rgb_swapped": false},
        "Main": {"device": "Side", "images": 5, "buffers": 3, "bitsperpixel": 24, "index": 1,
                 "buffer_w": 64, "buffer_h": 48, "mirror": 1, "cache_origin": false,
                 "rgb_swapped": true}}})";

} // namespace

TEST(CameraFile, FillsEachFieldFromItsKey)
{
    const tagCAMERA_FILE file = CameraFileFromJson(json(kFullFile));
    EXPECT_EQ(
        std::tie(file.nTriggerMode, file.nTriggerDirection, file.nFrameRate, file.nFixedFrames),
        std::tuple(2, 3, 4, 5));

    ASSERT_EQ(file.cameras.size(), 1);
    const tagCAMERA_CONFIG& c = file.cameras[0];
    // Apart from the format, no two of these numbers are alike, so fields filled from each other's
    // keys show.
    EXPECT_EQ(QList<int>({c.id, c.type, c.width, c.height, c.zoom, c.format, c.save, c.algorithm,
                          c.exposure, c.board_type, c.board_num, c.gain, c.loop}),
              QList<int>({1, 141, 2, 3, 4, emImageFormatBgr24, 200, 6, 7, 8, 9, -10, 11}));
    EXPECT_EQ(QStringList({c.name, c.showname, c.folder, c.save_img_suffix, c.rely_on_camera,
                           c.board_name, c.board_config_file, c.mac_address, c.camera_file,
                           c.algorithm_dll}),
              QStringList({"Top", "Oberseite ü", "D:\\img\\", ".png", "Side", "board", "board.ccf",
                           "0a:0b", "top.cam", "edge"}));
    EXPECT_EQ(std::tie(c.savefile_rgb_swapped, c.auto_push, c.auto_open),
              std::tuple(true, false, false));

    ASSERT_EQ(file.windows.size(), 2);
    // QJsonObject sorts its keys, capitals first, so "Main" is window 0 and "main" window 1. Names
    // that differ in case alone stay two windows.
    const tagWINDOW_CONFIG& w = file.windows[1];
    EXPECT_EQ(QStringList({w.name, w.device}), QStringList({"main", "Top"}));
    EXPECT_EQ(QList<int>({w.images, w.buffers, w.bitsperpixel, w.index, w.buffer_w, w.buffer_h,
                          w.mirror, w.cache_origin, w.rgb_swapped}),
              QList<int>({3, 1, 8, 4, 640, 480, 2, true, false}));
}

// The loaded object also serves as the file to be replaced, because the pool and auto_open are
// saved from there and not from the structs. As the full file holds no default, a key lost on the
// way would come back changed or not at all.
TEST(CameraFile, SavingAndReloadingLosesNoSetting)
{
    const QJsonObject loaded = json(kFullFile);
    const tagCAMERA_FILE file = CameraFileFromJson(loaded);
    EXPECT_EQ(TextToJson(JsonToText(CameraFileToJson(file.cameras, file.windows, loaded))), loaded);
}

// A wrong JSON type, a fraction or a number beyond int gives the default: 5.5 and 2147483648, one
// more than the largest int, both leave board_type at 64. Other values are converted: save keeps
// its low byte, so 257 gives 257 - 256 = 1, while savefile_rgb_swapped takes 256 as true and gives
// 1. The id stands in for a missing algorithm, and the algorithm for a missing or unfit
// algorithm_dll, where 0 counts as unfit but -12 does not.
TEST(CameraFile, ReadsOddValuesAsStationsExpect)
{
    // The keys given, and what the camera then has for one of them.
    const std::tuple<const char*, const char*, QJsonValue> cases[] = {
        {"", "folder", ".\\"},
        {"", "save_img_suffix", ".BMP"},
        {"", "board_type", 64},
        {"", "auto_push", 1},
        {R"("id": 7)", "algorithm", 7},
        {R"("board_type": "5")", "board_type", 64},
        {R"("board_type": 5.5)", "board_type", 64},
        {R"("board_type": 2147483648)", "board_type", 64},
        {R"("save": 257)", "save", 1},
        {R"("folder": 5)", "folder", ".\\"},
        {R"("auto_push": false)", "auto_push", 1},
        {R"("savefile_rgb_swapped": true)", "savefile_rgb_swapped", 0},
        {R"("savefile_rgb_swapped": 256)", "savefile_rgb_swapped", 1},
        {R"("format": "gray8")", "format", "None"},
        {R"("format": "RGB48")", "format", "None"},
        {R"("save_img_suffix": "_ü1*.JPeg")", "save_img_suffix", "_ü1*.JPeg"},
        {R"("save_img_suffix": ".tif")", "save_img_suffix", ".BMP"},
        {R"("save_img_suffix": "a-b.png")", "save_img_suffix", ".BMP"},
        {R"("save_img_suffix": ".png\n")", "save_img_suffix", ".BMP"},
        {R"("id": 7)", "algorithm_dll", 7},
        {R"("algorithm": 3, "algorithm_dll": -12)", "algorithm_dll", -12},
        {R"("algorithm": 3, "algorithm_dll": 0)", "algorithm_dll", 3},
        {R"("algorithm": 3, "algorithm_dll": 1.5)", "algorithm_dll", 3},
        {R"("algorithm": 3, "algorithm_dll": true)", "algorithm_dll", 3},
    };
    // The keys are read and written again, so an expected value is what a save would put into the
    // file. A key that was not written gives an invalid QVariant, which equals none of them.
    for (const auto& [keys, key, expected] : cases)
        EXPECT_EQ(writeCamera(readCamera(keys)).value(key).toVariant(), expected.toVariant())
            << keys << " -> " << key;
    // Checked on the struct, for a save takes auto_open from the replaced file. The number 0 is no
    // JSON boolean, so the default, true, stands.
    EXPECT_TRUE(readCamera(R"("auto_open": 0)").auto_open);
}

// An empty device still counts and gets defaults, while an empty window is dropped. One unknown
// key is enough to keep window "c", which then has the defaults 1, 2 and 32.
TEST(CameraFile, SkipsEntriesThatAreNoObjectsAndWindowsThatAreEmpty)
{
    const tagCAMERA_FILE file = CameraFileFromJson(json(R"({
        "devices": {"A": 1, "B": {}},
        "windows": {"a": [1], "b": {}, "c": {"unknown": 1}}})"));
    ASSERT_EQ(file.cameras.size(), 1);
    EXPECT_EQ(file.cameras[0].name, "B");
    ASSERT_EQ(file.windows.size(), 1);
    const tagWINDOW_CONFIG& w = file.windows[0];
    EXPECT_EQ(std::tie(w.name, w.images, w.buffers, w.bitsperpixel), std::tuple("c", 1, 2, 32));
}

// "12" may become 12, but "007" and "+7" would come back as "7", and 4294967297 does not fit an
// int. A 0 in the file gives way to the algorithm, so "0" can be a number if the algorithm is 0
// too; with algorithm 3 it would read back as "3".
TEST(CameraFile, WritesAPluginKeyAsANumberOnlyWhereThatReadsBack)
{
    const std::tuple<QString, int, QJsonValue> cases[] = {
        {"12", 3, 12},   {"0", 0, 0},         {"0", 3, "0"}, {"007", 3, "007"},
        {"+7", 3, "+7"}, {"edge", 0, "edge"}, {"", 3, ""},   {"4294967297", 3, "4294967297"},
    };
    for (const auto& [key, algorithm, written] : cases) {
        tagCAMERA_CONFIG camera;
        camera.algorithm_dll = key;
        camera.algorithm = algorithm;
        // Compared as JSON values, in which the number 12 and the string "12" differ.
        EXPECT_TRUE(writeCamera(camera).value("algorithm_dll") == written) << key.toStdString();
        const tagCAMERA_FILE reloaded = CameraFileFromJson(CameraFileToJson({camera}, {}, {}));
        EXPECT_EQ(reloaded.cameras.value(0).algorithm_dll, key);
    }
}

// The pool is taken over as it stands, unknown keys included. "other" and "note" are lost, and so
// are devices for which no camera is passed.
TEST(CameraFile, KeepsOnlyThePoolAndAutoOpenOfTheFileThatItReplaces)
{
    const QJsonObject replaced = json(R"({"pool": {"any": "thing"}, "other": 1,
        "devices": {"Set": {"auto_open": true, "note": 1}, "Unset": {"id": 1}}})");
    EXPECT_EQ(CameraFileToJson({}, {}, replaced),
              json(R"({"devices": {}, "pool": {"any": "thing"}, "windows": {}})"));
    EXPECT_EQ(CameraFileToJson({}, {}, {}), json(R"({"devices": {}, "pool": {}, "windows": {}})"));

    tagCAMERA_CONFIG camera;
    // The opposite of what the file says for "Set", so the saved value shows where it came from.
    camera.auto_open = false;
    camera.name = "Set";
    EXPECT_TRUE(writeCamera(camera, replaced).value("auto_open").toBool());
    EXPECT_FALSE(writeCamera(camera, replaced).contains("note"));
    // This device is in the replaced file but lacks the key, so none is written, though the struct
    // holds false.
    camera.name = "Unset";
    EXPECT_FALSE(writeCamera(camera, replaced).contains("auto_open"));
}

TEST(CameraFile, NamesAFormatThatItDoesNotKnowNone)
{
    tagCAMERA_CONFIG camera;
    camera.format = static_cast<emImageFormat>(99);
    EXPECT_EQ(writeCamera(camera).value("format").toString(), "None");
}
