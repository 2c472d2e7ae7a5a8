#include "kxcorectrl/algorithmresult.h"
#include "kxcorectrl/algorithmshared.h"

#include "support/onthreads.h"
#include "support/process.h"
#include "support/testing.h"

#include <QDateTime>

TEST(Results, AddUpOnlyNumbers)
{
    const struct
    {
        QVariant present;
        QVariant added;
        bool accepted;
        QVariant result;
    } cases[] = {
        {3, 4, true, 7.0},       {1, "2.5", true, 3.5}, {1, true, true, 2.0},
        {1, "many", false, 1.0}, {"1", 1, false, "1"},  {true, 1, false, true},
    };
    for (const auto& c : cases) {
        CAlgorithmResult results;
        EXPECT_TRUE(results.addValue("key", c.present));
        EXPECT_EQ(results.addValue("key", c.added), c.accepted);
        const QVariant result = results.IGetResultMap().value("key");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(result.type(), c.result.type());
    }
}

TEST(Results, HoldWholeNumbersAsDoublesAtAnyDepth)
{
    CAlgorithmResult results;
    results.setValue("key", QVariantMap{{"list", QVariantList{1}}});
    EXPECT_EQ(results.IGetResultMap()["key"].toMap()["list"].toList().value(0).type(),
              QVariant::Double);
}

TEST(Results, TakeNoMemoryForTextsThatWereReplaced)
{
    const QString text(100'000, 'x');
    CAlgorithmResult results;
    results.setValue("lot", "größe");
    const qint64 before = heapBytes();
    for (int round = 1; round <= 100; ++round) {
        results.setValue("by a text", text);
        results.setValue("by a number", text);
        results.setValue("by a number", round);
    }
    EXPECT_LT(heapBytes() - before, 10 * text.size());
    EXPECT_TRUE(results.IGetResultMap()
                == QVariantMap({{"by a number", 100}, {"by a text", text}, {"lot", "größe"}}));
}

TEST(SharedValues, StartWithTheStatusAndConvertOnReading)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    CAlgorithmShared shared;
    EXPECT_GE(shared.IGetUpdateTime(), before);
    EXPECT_EQ(shared.IGetInt("app_status", 5), 0);

    shared.setValue("digits", "42");
    shared.setValue("word", "many");
    EXPECT_EQ(shared.IGetInt("digits", 5), 42);
    EXPECT_EQ(shared.IGetInt("word", 5), 5);
    EXPECT_EQ(shared.IGetInt("missing", 5), 5);
    EXPECT_EQ(shared.IGetStringList("word"), QStringList{"many"});
    EXPECT_EQ(shared.IGetStringList("missing"), QStringList{});
}

TEST(ResultsAndSharedValues, LoseNothingWhenThreadsUseThemAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    CAlgorithmResult results;
    CAlgorithmShared shared;
    onThreads(kThreads, [&](int thread) {
        const QString own = QString::number(thread);
        for (int round = 0; round < kRounds; ++round) {
            shared.setValue(own, round);
            results.addValue("sum", shared.IGetInt(own, -1) == round ? 1 : 0);
        }
    });
    EXPECT_EQ(results.IGetResultMap().value("sum"), kThreads * kRounds);
}
