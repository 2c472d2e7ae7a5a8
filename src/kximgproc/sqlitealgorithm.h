#pragma once

#include "libwq/wqdbsqlite.h"

#include <QStringList>
#include <QVariant>

#include <optional>

/// algorithm.db: a table for each algorithm id, and in it one blob for each key and type.
///
/// Any thread may call any operation; they run one at a time. A database error gives false or an
/// empty list, and is not logged.
class QSqliteAlgorithm : public QWqDbSqlite
{
public:
    /// The directory ends in a separator.
    explicit QSqliteAlgorithm(const QString& directory);

    /// Makes the id's table unless it exists. Nothing else opens the database.
    bool CreateTable(int id);

    bool Replace(int id, const QString& key, int type, const QByteArray& data);

    /// Deletes the key's blobs of every type. True also when it has none.
    bool Delete(int id, const QString& key);

    /// False, with data untouched, when there is no such blob.
    bool Select(int id, const QString& key, int type, QByteArray& data);

    QStringList Keys(int id, int type);

private:
    bool ensureOpen();

    /// Runs a statement on the id's table, for which "%1" stands, with values by placeholder.
    /// @return the first column of its rows; nothing when it fails.
    std::optional<QVariantList> run(int id, const QString& statement, const QVariantMap& values);
};
