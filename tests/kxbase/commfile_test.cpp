/*
 * Checks which keys of a "COM" entry are read and saved, what replaces unfit values, and the order
 * of the saved entries. Most cases load a text, save it again and compare JSON objects, so the
 * order of keys within an entry does not matter.
 */
#include "kxbase/commfile.h"

#include "kxbase/jsonfile.h"
#include "support/testing.h"

namespace {

QJsonObject resaved(const QByteArray& text)
{
    return CommFileToJson(CommFileFromJson(TextToJson(text)));
}

} // namespace

TEST(CommFile, ReadsEveryKeyOnAnyEntryAndSavesThoseOfItsType)
{
    const QByteArray packetKeys = R"(, "bound": 1, "trigger_interval": 2, "usb_pid": 4,
        "meterdecode_interval": 3, "usb_vid": 5, "heart_beat_interval": 6)";
    const QByteArray clientKeys = R"(, "host_address": "10.0.0.7", "host_port": 8)";
    const QByteArray serverKeys = R"(, "listen_address": "10.0.0.9", "listen_port": 10,
        "max_session": 11)";
    const QByteArray sessionKeys = R"(, "client_port": 12)";
    const QByteArray knownKeys = packetKeys + clientKeys + serverKeys + sessionKeys;
    const QByteArray allKeys = knownKeys + R"(, "enabled": 1, "state": 2)";
    const auto file = [](int type, const QByteArray& keys) {
        return R"({"COM": [{"name": "a", "type": )" + QByteArray::number(type) + keys + "}]}";
    };

    // Type 9 has no key set in the table below, yet its keys are read. "enabled" and "state" are
    // not: the text gives 1 and 2, the fields stay 0.
    const tagCOMM_CONFIG c = CommFileFromJson(TextToJson(file(9, allKeys))).at(0);
    EXPECT_EQ(
        (QVariantList{c.type, c.name, c.bound, c.trigger_interval, c.meterdecode_interval,
                      c.usb_pid, c.usb_vid, c.heart_beat_interval, c.host_address, c.host_port,
                      c.listen_address, c.listen_port, c.max_session, c.client_port, c.enabled,
                      c.state}),
        (QVariantList{9, "a", 1, 2, 3, 4, 5, 6, "10.0.0.7", 8, "10.0.0.9", 10, 11, 12, 0, 0}));

    const std::pair<int, QByteArray> cases[] = {
        {1, packetKeys}, {2, packetKeys},  {3, clientKeys + R"(, "heart_beat_interval": 6)"},
        {4, serverKeys}, {5, sessionKeys}, {6, knownKeys},
        {0, knownKeys},
    };
    // The entry carries the keys of the other types too, so a key saved under the wrong type makes
    // the objects differ.
    for (const auto& [type, savedKeys] : cases)
        EXPECT_EQ(resaved(file(type, allKeys)), TextToJson(file(type, savedKeys)));
}

// The 7 and the [] are skipped. Type "2" is a string and falls back to 1, which also decides the
// keys saved. The four remaining entries share the empty name, so they keep their order.
TEST(CommFile, GivesDefaultsForWhatIsMissingOrOfTheWrongType)
{
    EXPECT_EQ(resaved(R"({"COM": [7, {"name": 1, "type": "2", "bound": 1.5}, [],
                                  {"type": 3, "host_address": 1}, {"type": 4}, {"type": 5}]})"),
              TextToJson(R"({"COM": [
        {"type": 1, "name": "", "bound": 9600, "trigger_interval": 0, "meterdecode_interval": 0,
         "heart_beat_interval": 0, "usb_pid": 22288, "usb_vid": 1155},
        {"type": 3, "name": "", "host_address": "127.0.0.1", "host_port": 9040,
         "heart_beat_interval": 0},
        {"type": 4, "name": "", "listen_address": "*", "listen_port": 9040, "max_session": 0},
        {"type": 5, "name": "", "client_port": 0}]})"));
    EXPECT_EQ(resaved(R"({"COM": {"name": "a"}})"), TextToJson(R"({"COM": []})"));
}

// Capitals sort first. The field bound carries the turn in which an entry was added: saved entry
// 25 must be "a", as 25 / 20 = 1, from turn 25 % 20 = 5.
TEST(CommFile, IsSortedByNameAndKeepsNamesakesInOrder)
{
    constexpr int kNamesakes = 20; // Enough for an unstable sort to show.
    const QStringList sortedNames = {"B", "a", "b"};
    QList<tagCOMM_CONFIG> configs;
    for (int turn = 0; turn < kNamesakes; ++turn) {
        for (const char* name : {"b", "B", "a"})
            configs.append({emCommSerialPort, 0, name, turn});
    }

    const QList<tagCOMM_CONFIG> saved = CommFileFromJson(CommFileToJson(configs));
    ASSERT_EQ(saved.size(), configs.size());
    for (int index = 0; index < saved.size(); ++index) {
        EXPECT_EQ(saved[index].name, sortedNames[index / kNamesakes]);
        EXPECT_EQ(saved[index].bound, index % kNamesakes);
    }
}
