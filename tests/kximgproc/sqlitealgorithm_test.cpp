/*
 * Checks the blob store, which keeps one table for each algorithm id in db/algorithm.db and finds
 * a blob there by key and type. CreateTable has to succeed for an id before the other calls can
 * work on it. Until then they return false or an empty list and leave the caller's data alone.
 * Each test gets its own station and a store on top of it, and one test also reads and writes the
 * same file through a second connection.
 */
#include "kximgproc/sqlitealgorithm.h"

#include "support/fulldisk.h"
#include "support/onthreads.h"
#include "support/testing.h"

#include <QDir>
#include <QSqlQuery>

namespace {

class DataStore : public testing::Test
{
protected:
    // The filler tells a missing blob from an empty one, and the check inside demands that Select
    // returns true exactly when it has replaced the filler. No test may save a blob with that very
    // text.
    QByteArray load(int id, const QString& key, int type)
    {
        QByteArray data = "untouched";
        const bool found = db.Select(id, key, type, data);
        EXPECT_EQ(found, data != "untouched");
        return data;
    }

    QStringList sortedKeys(int id, int type)
    {
        QStringList keys = db.Keys(id, type);
        keys.sort();
        return keys;
    }

    const TestStation station;
    // Built from station, which must therefore be declared first. The trailing backslash has to
    // work as a separator here too.
    QSqliteAlgorithm db{station.path("db\\")};
};

} // namespace

TEST_F(DataStore, KeepsOneBlobForEachIdKeyAndType)
{
    ASSERT_TRUE(db.CreateTable(1));
    ASSERT_TRUE(db.CreateTable(-1));
    EXPECT_TRUE(db.Replace(1, "mask", 1, "old"));
    EXPECT_TRUE(db.Replace(1, "mask", 1, "new"));
    EXPECT_TRUE(db.Replace(1, "mask", 2, "other type"));
    EXPECT_TRUE(db.Replace(1, "model", 1, "other key"));
    EXPECT_TRUE(db.Replace(-1, "mask", 1, "other id"));

    EXPECT_EQ(load(1, "mask", 1), "new");
    EXPECT_EQ(load(1, "mask", 2), "other type");
    EXPECT_EQ(load(1, "mask", 3), "untouched");
    EXPECT_EQ(sortedKeys(1, 1), QStringList({"mask", "model"}));

    // Delete takes no type, so it removes "mask" under types 1 and 2 alike, but only for this id.
    EXPECT_TRUE(db.Delete(1, "mask"));
    EXPECT_TRUE(db.Delete(1, "never saved"));
    EXPECT_EQ(db.Keys(1, 1), QStringList{"model"});
    EXPECT_EQ(db.Keys(1, 2), QStringList());
    EXPECT_EQ(load(-1, "mask", 1), "other id");
}

TEST_F(DataStore, GivesBackAnyKeyAndAnyBlob)
{
    const struct
    {
        QString key;
        QByteArray data;
    } cases[] = {
        {QString(), "null key"},
        {"", "empty key"},
        {"null blob", QByteArray()},
        {"empty blob", ""},
        {"zero bytes", QByteArray("\0a\0\xff\0", 5)},
        {"'; DROP TABLE e_algorithm_1; -- \" %1 :type ?", "SQL"},
        {"007", "digits"},
        {"größe" + QString(300, 'x'), QByteArray(1 << 20, 'y')},
    };
    ASSERT_TRUE(db.CreateTable(1));
    for (const auto& [key, data] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(db.Replace(1, key, 0, data));
        // A null QByteArray equals an empty one, so the null blob only has to come back as found
        // and empty.
        EXPECT_EQ(load(1, key, 0), data);
        // Holds because each case deletes its key before the next one starts.
        EXPECT_EQ(db.Keys(1, 0), QStringList{key});
        EXPECT_TRUE(db.Delete(1, key));
        EXPECT_EQ(db.Keys(1, 0), QStringList());
    }
}

TEST_F(DataStore, SharesItsTablesWithOtherProgramsAndStampsEveryWrite)
{
    QWqDbSqlite other(station.path("db/algorithm.db"), {}, {});
    ASSERT_TRUE(db.CreateTable(12) && other.open());
    // Neither the store nor the open second connection may leave a name in Qt's global list.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList());

    QSqlQuery query(other);
    // Names no columns, so it relies on their order: key, type, data, stamp. The bytes 41 and 42
    // are "AB".
    ASSERT_TRUE(query.exec("INSERT INTO e_algorithm_12 VALUES ('mask', 3, x'4142', '2001-01-01')"));
    EXPECT_EQ(load(12, "mask", 3), "AB");

    EXPECT_TRUE(db.Replace(12, "mask", 3, "CD"));
    // Finds the row only if Replace renewed the stamp of 2001 along with the data, and a count of
    // 1 shows that it added no second row.
    ASSERT_TRUE(query.exec("SELECT count(*) FROM e_algorithm_12 WHERE alg_key = 'mask' AND "
                           "alg_type = 3 AND alg_data = x'4344' AND alg_stamp > '2002-01-01'"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0), 1);
}

TEST_F(DataStore, FailsQuietlyUntilItsFileAndTheTableCanBeMade)
{
    const LogCapture log;
    const auto expectFailures = [&] {
        EXPECT_FALSE(db.Replace(1, "mask", 0, "data"));
        EXPECT_FALSE(db.Delete(1, "mask"));
        EXPECT_EQ(load(1, "mask", 0), "untouched");
        EXPECT_EQ(db.Keys(1, 0), QStringList());
    };
    // rmdir removes only an empty directory, so this also shows that constructing the store
    // creates no file.
    ASSERT_TRUE(QDir().rmdir(station.path("db")));
    EXPECT_FALSE(db.CreateTable(1));
    expectFailures();

    ASSERT_TRUE(QDir().mkdir(station.path("db")));
    // The file can be made now, but a table for id 2 does not help id 1, so the same failures are
    // expected again.
    EXPECT_TRUE(db.CreateTable(2));
    expectFailures();
    EXPECT_EQ(log.count(QtWarningMsg, ""), 0);
}

TEST_F(DataStore, ReportsAFullDiskAndKeepsTheOldBlob)
{
    ASSERT_TRUE(db.CreateTable(1) && db.Replace(1, "mask", 0, "old"));
    // Starts as true so that only the call itself can turn it false.
    bool replaced = true;
    {
        const FullDisk fullDisk;
        replaced = db.Replace(1, "mask", 0, "new");
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(load(1, "mask", 0), "old");
}

TEST_F(DataStore, ServesEightThreadsAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kBlobs = 20;
    onThreads(kThreads, [&](int thread) {
        // Four threads share each id, so CreateTable also has to succeed when several call it for
        // the same table.
        const int id = thread % 2;
        EXPECT_TRUE(db.CreateTable(id));
        for (int blob = 0; blob < kBlobs; ++blob) {
            const QString key = QString("%1.%2").arg(thread).arg(blob);
            const QByteArray data = key.toUtf8().repeated(500);
            EXPECT_TRUE(db.Replace(id, key, 0, data));
            EXPECT_EQ(load(id, key, 0), data);
            EXPECT_TRUE(db.Keys(id, 0).contains(key));
        }
    });
    // 8 threads with 20 blobs each give 160 keys, since the thread number in the key keeps them
    // apart.
    EXPECT_EQ(db.Keys(0, 0).size() + db.Keys(1, 0).size(), kThreads * kBlobs);
}
