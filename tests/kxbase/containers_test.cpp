/*
 * Pins down what users of the two locked containers rely on: which lookups add an entry, the order
 * of walks and removals, and that callbacks and threads do not upset them. Callbacks are plain
 * functions with a void pointer for context, so the lambdas given to them capture nothing.
 */
#include "kxbase/safelist.h"
#include "kxbase/safemap.h"

#include "support/testing.h"

#include <thread>

using Map = CSafeMap<QString, int>;

TEST(SafeMap, GainsAnEntryFromNoLookupButTheSubscript)
{
    Map map;
    EXPECT_EQ(map.Value("a", 7), 7);
    EXPECT_EQ(map.Take("a"), 0);
    EXPECT_EQ(map.Remove("a"), 0);
    EXPECT_FALSE(map.Visit("a", [](int&, void*) { ADD_FAILURE(); }));
    EXPECT_FALSE(map.Contains("a"));

    // The reference must outlast the hundred insertions that follow. Take then finds the 5 written
    // through it, which a moved entry would miss.
    int& entry = map["a"];
    for (int i = 0; i < 100; ++i)
        map.Insert(QString::number(i), i);
    entry = 5;
    EXPECT_EQ(map.Take("a"), 5);
}

TEST(SafeMap, WalksInKeyOrderAndLetsACallbackReadTheMap)
{
    Map map;
    for (const char* key : {"b", "B", "a"})
        map.Insert(key, 1);
    // The callback calls Keys on the map being walked, so the walk must not block its own thread.
    // The values become B = 0, a = 1, b = 2.
    map.ForEach([](const QString& key, int& value,
                   void* self) { value = static_cast<Map*>(self)->Keys().indexOf(key); },
                &map);

    QList<int> seen;
    EXPECT_TRUE(map.FindIf(
        [](const QString& key, int& value, void* list) {
            static_cast<QList<int>*>(list)->append(value);
            return key == "a";
        },
        &seen));
    // The walk stops at "a", so the 2 of "b" is not seen.
    EXPECT_EQ(seen, (QList<int>{0, 1}));

    QString cleared;
    map.Clear([](const QString& key, int&, void* text) { *static_cast<QString*>(text) += key; },
              &cleared);
    EXPECT_EQ(cleared, "Bab");
    EXPECT_EQ(map.Size(), 0);
}

// Both threads ask for the same 1000 keys. A null result must count as made, or there would be
// 2000 calls. The counter is a plain int, so the map has to keep factory calls apart.
TEST(SafeMap, CallsTheFactoryOncePerKeyEvenWhenItFailsAndThreadsRace)
{
    CSafeMap<int, void*> map;
    int calls = 0;
    const auto askForEveryKey = [&] {
        for (int key = 0; key < 1000; ++key) {
            map.GetOrCreate(
                key,
                [](const int&, void* counter) -> void* {
                    ++*static_cast<int*>(counter);
                    return nullptr;
                },
                &calls);
        }
    };
    std::thread other(askForEveryKey);
    askForEveryKey();
    other.join();
    EXPECT_EQ(calls, 1000);
}

TEST(SafeList, KeepsItsOrderThroughRemovalsAndClearsThroughTheCallback)
{
    CSafeList<int> list;
    for (const int item : {1, 2, 1, 3, 2, 4})
        list.Append(item);
    // 1 2 1 3 2 4 becomes 2 1 3 2 4, then 1 3 4, then 3 4, which the callback below joins to 3 *
    // 10 + 4 = 34.
    EXPECT_TRUE(list.RemoveOne(1));
    EXPECT_EQ(list.RemoveAll(2), 2);
    EXPECT_EQ(list.TakeFirst(-1), 1);

    int digits = 0;
    list.Clear(
        [](int& item, void* context) {
            int& number = *static_cast<int*>(context);
            number = number * 10 + item;
        },
        &digits);
    EXPECT_EQ(digits, 34);
    EXPECT_EQ(list.TakeFirst(-1), -1);
}

TEST(SafeList, HandsEachItemOverOnceAndInOrder)
{
    constexpr int kItems = 20'000;
    CSafeList<int> list;
    std::thread producer([&] {
        for (int item = 1; item <= kItems; ++item)
            list.Append(item);
    });
    // Items start at 1, so 0 can mean an empty list. The count of items taken is also the next
    // item expected.
    for (int taken = 0; taken < kItems;) {
        if (const int item = list.TakeFirst(0)) {
            EXPECT_EQ(item, ++taken);
        }
    }
    producer.join();
}
