#include "kxcamera/globalcamera.h"

#include "support/testing.h"

class CameraStore : public testing::Test
{
protected:
    void load(const QByteArray& content)
    {
        station.write("config/camera.json", content);
        load();
    }

    void load() { store.emplace(tagCAMERA_INI_SETTING{nullptr, station.hostPaths()}); }

    TestStation station;
    std::optional<CGlobalCamera> store;
};

TEST_F(CameraStore, IsEmptyWithoutAReadableFile)
{
    const LogCapture log;
    load();
    EXPECT_EQ(log.count(QtDebugMsg, "read camera.json result: -1"), 1);
    load(R"({"devices": {"A": {}})");
    EXPECT_EQ(log.count(QtDebugMsg, "fail to read camera.json"), 2);
    EXPECT_TRUE(store->getCameraNames().isEmpty());
}

TEST_F(CameraStore, ListsItsCamerasByNameAndById)
{
    load(R"({"pool": {"triggerdirection": 4}, "devices": {
        "b": {"id": -1, "showname": "Bottom"}, "a": {"id": 3}, "C": {"id": 2}}})");
    EXPECT_EQ(store->m_nTriggerDirection, 4);
    EXPECT_EQ(store->getCameraNames(), QStringList({"C", "a", "b"}));
    EXPECT_EQ(store->getCameraNamesById(), QStringList({"b", "C", "a"}));
    EXPECT_EQ(store->getShowNames().values(), QStringList({"", "", "Bottom"}));

    tagCAMERA_CONFIG found;
    found.name = "c";
    EXPECT_FALSE(store->findCameraConfig(0, &found));
    EXPECT_FALSE(store->updateDeviceFolder(&found));
    found.name = "C";
    EXPECT_TRUE(store->findCameraConfig(0, &found));
    EXPECT_TRUE(store->updateDeviceFolder(&found));
    EXPECT_EQ(found.id, 2);

    store->removeCameraConfig("unknown");
    store->removeCameraConfig("a");
    EXPECT_EQ(store->getCameraNames(), QStringList({"C", "b"}));
}

TEST_F(CameraStore, LetsOnlyTheCamerasThatTheHostEnablesOpenByThemselves)
{
    station.write("settings/app.json", R"({"user": {"enable_cameras": ["A", "B", "c"]}})");
    load(R"({"devices": {"A": {}, "B": {"auto_open": false}, "C": {"auto_open": true}}})");
    EXPECT_TRUE(store->cameraConfig("A")->auto_open);
    EXPECT_FALSE(store->cameraConfig("B")->auto_open);
    EXPECT_FALSE(store->cameraConfig("C")->auto_open);
}

TEST_F(CameraStore, NormalisesAFolderThatIsLoadedOrUpdatedButNotOneThatIsSet)
{
    const QString appDir = station.hostPaths()->szAppDir;
    const std::pair<QString, QString> cases[] = {
        {".\\", appDir},
        {".\\img", appDir + "img\\"},
        {"..\\img\\", "..\\img\\"},
        {"img/", "img/\\"},
        {"", "\\"},
    };
    for (const auto& [given, normalised] : cases) {
        const QJsonObject entry = {{"folder", given}};
        station.writeJson("config/camera.json", {{"devices", QJsonObject{{"A", entry}}}});
        load();
        const tagCAMERA_CONFIG* record = store->cameraConfig("A");
        EXPECT_EQ(record->folder, normalised);

        tagCAMERA_CONFIG values = *record;
        values.folder = given;
        store->setCameraConfig("A", values);
        EXPECT_EQ(record->folder, given);
        store->updateCameraConfig("A", &values);
        EXPECT_EQ(record->folder, normalised);
    }
}

TEST_F(CameraStore, ChangesARecordInPlaceAndKeepsItsState)
{
    load(R"({"devices": {"A": {}}})");
    tagCAMERA_CONFIG* record = store->cameraConfig("A");
    const QStringList* shared = record->pSharedList;
    ASSERT_NE(shared, nullptr);
    store->setState(*record, emDeviceStateRunning);

    tagCAMERA_CONFIG values;
    values.name = "A";
    values.save = 1;
    values.algorithm = 2;
    values.exposure = 3;
    values.gain = 4;
    values.discard = 5;
    values.height = 6;
    EXPECT_FALSE(store->updateCameraConfig("unknown", &values));
    EXPECT_TRUE(store->updateCameraConfig("A", &values));
    EXPECT_EQ(std::tie(record->save, record->algorithm, record->exposure, record->gain,
                       record->discard, record->height),
              std::tuple(1, 2, 3, 4, 5, 0));

    store->setCameraConfig("A", values);
    ASSERT_EQ(store->cameraConfig("A"), record);
    EXPECT_EQ(record->height, 6);
    EXPECT_EQ(record->state, emDeviceStateRunning);
    EXPECT_EQ(record->pSharedList, shared);
}

TEST_F(CameraStore, FindsTheFirstWindowOfANameInAnyLetterCase)
{
    load(R"({"windows": {"main": {"index": 1}, "Main": {"index": 2}}})");
    tagWINDOW_CONFIG window;
    EXPECT_FALSE(store->getWindowConfig("side", &window));
    EXPECT_TRUE(store->getWindowConfig("main", &window));
    EXPECT_EQ(window.index, 2);

    window.name = "Renamed";
    EXPECT_TRUE(store->setWindowConfig("MAIN", window, false));
    window.name = "Added";
    EXPECT_TRUE(store->setWindowConfig("unknown", window, false));
    EXPECT_EQ(store->getWindowNames(), QStringList({"Renamed", "main", "Added"}));

    EXPECT_TRUE(store->removeWindowConfig("renamed"));
    EXPECT_TRUE(store->removeWindowConfig("renamed"));
    ASSERT_EQ(store->windowConfigs().size(), 2);
    EXPECT_EQ(store->windowConfigs().at(0)->name, "main");
}
