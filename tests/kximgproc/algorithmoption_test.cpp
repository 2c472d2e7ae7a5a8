#include "kximgproc/algorithmoption.h"

#include "kximgproc/sqlitealgorithm.h"
#include "support/fewdescriptors.h"
#include "support/fulldisk.h"
#include "support/onthreads.h"
#include "support/process.h"
#include "support/testing.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>

namespace {

constexpr char kDefaultsFile[] = "config/algorithm_7.json";
constexpr char kWorkingFile[] = "config/algorithm_7.json.dat";
constexpr char kRescuedFile[] = "config/algorithm_7.json.dat.bad";

class AlgorithmOptions : public testing::Test
{
protected:
    CAlgorithmOption open(int id = 7) { return {station.path("config\\algorithm"), id, &db}; }

    const TestStation station;
    QSqliteAlgorithm db{station.path("db/")};
};

} // namespace

TEST_F(AlgorithmOptions, ComeFromTheDefaultsFileOnlyWhenTheWorkingFileIsMissingOrBroken)
{
    EXPECT_EQ(open().IToVariantMap(), QVariantMap());

    const QVariantMap defaults = {{"default", 1}};
    station.writeJson(kDefaultsFile, QJsonObject::fromVariantMap(defaults));
    EXPECT_EQ(open().IToVariantMap(), defaults);

    const struct
    {
        QByteArray workingFile;
        QVariantMap options;
    } cases[] = {
        {R"({"saved": 2})", {{"saved", 2}}}, {"{}", {}},     {"[1]", {}},
        {R"({"saved": )", defaults},         {"", defaults},
    };
    for (const auto& [workingFile, options] : cases) {
        station.write(kWorkingFile, workingFile);
        EXPECT_EQ(open().IToVariantMap(), options) << workingFile.constData();
    }
}

TEST_F(AlgorithmOptions, GettersChangeNothingThatTheyCanRead)
{
    const QJsonObject region = {{"x", 1}};
    station.writeJson(kDefaultsFile, {{"int", 3},
                                      {"fraction", 2.5},
                                      {"text", "abc"},
                                      {"region", region},
                                      {"null", QJsonValue::Null}});
    CAlgorithmOption option = open();
    EXPECT_EQ(option.IGetInt("int", 9), 3);
    EXPECT_EQ(option.IGetInt("fraction", 9), 9);
    EXPECT_EQ(option.IGetString("text", "default"), "abc");
    EXPECT_EQ(option.IGetValue("region", 9), region.toVariantMap());
    EXPECT_TRUE(option.IGetValue("null", 9).isNull());
    EXPECT_EQ(option.IGetObject("region"), region);
    EXPECT_EQ(option.IGetObject("text"), QJsonObject());
    EXPECT_EQ(option.IGetObject("missing"), QJsonObject());

    EXPECT_TRUE(option.ISave(true));
    EXPECT_FALSE(QFile::exists(station.path(kWorkingFile)));
}

TEST_F(AlgorithmOptions, GettersStoreTheirDefaultOverAMissingOrMistypedValue)
{
    const QJsonObject defaults = {{"was text", "abc"}, {"was int", 3}};
    station.writeJson(kDefaultsFile, defaults);
    CAlgorithmOption option = open();
    EXPECT_EQ(option.IGetInt("was text", 5), 5);
    EXPECT_EQ(option.IGetString("was int", "five"), "five");
    EXPECT_EQ(option.IGetInt("int", 6), 6);
    EXPECT_EQ(option.IGetString("text", {}), "");
    EXPECT_EQ(option.IGetValue("list", QStringList{"a"}).type(), QVariant::StringList);

    EXPECT_TRUE(option.ISave(false));
    EXPECT_EQ(station.readJson(kWorkingFile), QJsonObject({{"was text", 5},
                                                           {"was int", "five"},
                                                           {"int", 6},
                                                           {"text", ""},
                                                           {"list", QJsonArray{"a"}}}));
    EXPECT_EQ(station.readJson(kDefaultsFile), defaults);
}

TEST_F(AlgorithmOptions, SettersReplaceAnyValueAndLogOnlyStrings)
{
    station.writeJson(kDefaultsFile, {{"a", 0}, {"b", 0}, {"c", 0}});
    const LogCapture log;
    CAlgorithmOption option = open();
    option.ISetInt("a", 1);
    option.ISetString("b", "größe");
    option.ISetValue("c", true);

    EXPECT_EQ(option.IToVariantMap(), QVariantMap({{"a", 1}, {"b", "größe"}, {"c", true}}));
    EXPECT_EQ(log.count(QtDebugMsg, "Insert value in algorithm_7.json;key=a, value=NULL"), 1);
    EXPECT_EQ(log.count(QtDebugMsg, "Insert value in algorithm_7.json;key=b, value=größe"), 1);
}

TEST_F(AlgorithmOptions, TakeNoMemoryForTextsThatWereReplaced)
{
    const QString text(100'000, 'x');
    CAlgorithmOption option = open();
    const qint64 before = heapBytes();
    for (int round = 0; round < 100; ++round)
        option.ISetString("code", text);
    EXPECT_LT(heapBytes() - before, 10 * text.size());
}

TEST_F(AlgorithmOptions, ADefaultNeverUndoesWhatTheHostHasJustSet)
{
    constexpr int kKeys = 2000;
    CAlgorithmOption option = open();
    std::atomic<int> current = 0;

    // Three readers, one for each getter, keep asking for the key that the host is about to set.
    onThreads(4, [&](int thread) {
        for (int index = current; index < kKeys; index = current) {
            const QString key = QString::number(index);
            const bool holdsText = index % 2 != 0;
            if (thread == 0) {
                option.ISetValue(key, holdsText ? QVariant("1") : QVariant(1));
                ++current;
            } else if (thread == 1) {
                option.IGetValue(key, 0);
            } else if (thread == 2 && holdsText) {
                option.IGetString(key, "0");
            } else if (thread == 3 && !holdsText) {
                option.IGetInt(key, 0);
            }
        }
    });

    int undone = 0;
    for (const QVariant& value : option.IToVariantMap())
        undone += value.toInt() != 1;
    EXPECT_EQ(undone, 0);
}

TEST_F(AlgorithmOptions, AFailedSaveKeepsTheFileAndIsTriedAgain)
{
    station.writeJson(kWorkingFile, {{"limit", 1}});
    CAlgorithmOption option = open();
    option.ISetInt("limit", 2);
    bool saved = true;
    {
        const FullDisk fullDisk;
        saved = option.ISave(true);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(station.readJson(kWorkingFile), QJsonObject({{"limit", 1}}));

    EXPECT_TRUE(option.ISave(true));
    EXPECT_EQ(station.readJson(kWorkingFile), QJsonObject({{"limit", 2}}));
}

TEST_F(AlgorithmOptions, AWorkingFileThatDoesNotParseIsReplacedOnlyOnceItHasBeenCopied)
{
    const QByteArray tuned = "{\"limit\": 1,}\r\n";
    station.write(kWorkingFile, tuned);
    QDir().mkdir(station.path(kRescuedFile));
    const LogCapture log;
    CAlgorithmOption option = open();
    option.ISetInt("limit", 2);
    EXPECT_FALSE(option.ISave(true));
    EXPECT_EQ(station.read(kWorkingFile), tuned);

    QDir().rmdir(station.path(kRescuedFile));
    EXPECT_TRUE(option.ISave(true));
    EXPECT_EQ(station.read(kRescuedFile), tuned);
    EXPECT_EQ(station.readJson(kWorkingFile), QJsonObject({{"limit", 2}}));
    EXPECT_EQ(log.count(QtWarningMsg, ""), 1);
}

TEST_F(AlgorithmOptions, AWorkingFileThatCouldNotBeOpenedIsCopiedByTheFirstSaveAlone)
{
    open(); // The database wants a descriptor too.
    station.writeJson(kWorkingFile, {{"tuned", 1}});
    std::optional<FewDescriptors> shortage(FewDescriptors::kNone);
    CAlgorithmOption option = open();
    shortage.reset();

    const LogCapture log;
    for (const int limit : {2, 3}) {
        option.ISetInt("limit", limit);
        EXPECT_TRUE(option.ISave(true));
        EXPECT_EQ(station.readJson(kWorkingFile), QJsonObject({{"limit", limit}}));
    }
    EXPECT_EQ(station.readJson(kRescuedFile), QJsonObject({{"tuned", 1}}));
    EXPECT_EQ(log.count(QtWarningMsg, ""), 1);
}

TEST_F(AlgorithmOptions, OnlyASaveThatMayNotWaitFailsWhileTheStoreIsBusy)
{
    CAlgorithmOption option = open();
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            option.ISetInt("limit", 1);
            EXPECT_TRUE(option.ISave(true));
        }
    });
    EXPECT_TRUE(eventually([&] { return !option.ISave(false); }));
    EXPECT_TRUE(option.ISave(true));
    done = true;
    writer.join();
}

TEST_F(AlgorithmOptions, DataGoesToTheTableOfTheirOwnId)
{
    CAlgorithmOption option = open();
    CAlgorithmOption other = open(8);
    QBuffer buffer;
    buffer.setData("buffered");
    EXPECT_TRUE(option.ISaveData("mask", 1, &buffer));
    EXPECT_TRUE(other.ISaveData("model", 1, QByteArray("other")));

    QByteArray data;
    EXPECT_TRUE(option.ILoadData("mask", 1, &data));
    EXPECT_EQ(data, "buffered");
    EXPECT_FALSE(option.ILoadData("mask", 1, nullptr));
    EXPECT_FALSE(option.ISaveData("mask", 1, static_cast<QBuffer*>(nullptr)));

    EXPECT_TRUE(option.IDeleteData("mask"));
    EXPECT_EQ(option.IKeys(1), QStringList());
    EXPECT_EQ(other.IKeys(1), QStringList{"model"});
}
