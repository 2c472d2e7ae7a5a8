#include "kxbase/libtarsel.h"

#include "kxbase/jsonfile.h"
#include "support/process.h"
#include "support/testing.h"

TEST(SiblingModule, IsConnectedOnceCalledAndUnloaded)
{
    const TestStation station;
    const QString module = station.installPlugin("testtarsel", "plugins/tarseld");
    const QByteArray directory = station.path("plugins\\").toUtf8();
    TarselInit(directory, "first.dat");
    TarselInit(directory, "second.dat");

    QByteArray setting;
    bool freed = false;
    TarselCall(&setting, &freed);
    EXPECT_EQ(setting, "2 " + JsonToText({{"file_name", "first.dat"}}));
    EXPECT_FALSE(freed);
    EXPECT_TRUE(isLoaded(module));

    TarselFree();
    TarselFree();
    EXPECT_TRUE(freed);
    EXPECT_FALSE(isLoaded(module));
}

TEST(SiblingModule, ThatIsMissingIsLoggedAndNeverCalled)
{
    const TestStation station;
    const LogCapture log;
    TarselInit(station.path("plugins/").toUtf8(), "file.dat");
    TarselCall(nullptr, nullptr);
    TarselFree();
    EXPECT_EQ(log.count(QtDebugMsg, "Failed to get the export init function in module init"), 1);
}

TEST(SiblingModule, ComesFromTheFirstDirectoryThatHasIt)
{
    const TestStation station;
    station.installPlugin("testtarsel", "second/tarseld");
    station.write("third/tarseld.so", "no library");

    CLibTarsel module({station.path("first/"), station.path("second/"), station.path("third/")});
    tagTARSEL_INI_SETTING setting = {2, "{}"};
    ITarselConnect* connection = module.New(&setting);
    ASSERT_NE(connection, nullptr);
    module.Free(connection);
}
