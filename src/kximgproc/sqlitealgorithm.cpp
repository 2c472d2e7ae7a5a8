/*
 * Stores algorithm data in SQLite by filling the id into a fixed statement and binding the
 * remaining values. CreateTable must come first in a session, since the other operations go
 * through run, which fails while the database is closed. The mutex is held from the preparation of
 * a statement to its last row.
 */
#include "kximgproc/sqlitealgorithm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr char kFileName[] = "algorithm.db";

// SQLite lets NULLs into this primary key and holds them distinct, so a NULL key would add a row
// with each REPLACE instead of overwriting one.
constexpr char kCreateTable[] = "CREATE TABLE IF NOT EXISTS %1 ("
                                "alg_key VARCHAR(255), "
                                "alg_type INT(32), "
                                "alg_data BLOB, "
                                "alg_stamp TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, "
                                "PRIMARY KEY (alg_key, alg_type))";
// REPLACE drops the old row of the key and type, so alg_stamp, which is not given, becomes the
// time of this write.
constexpr char kReplace[] =
    "REPLACE INTO %1 (alg_key, alg_type, alg_data) VALUES (:key, :type, :data_buffer)";
constexpr char kDelete[] = "DELETE FROM %1 WHERE alg_key = :key";
constexpr char kSelectData[] = "SELECT alg_data FROM %1 WHERE alg_key = :key AND alg_type = :type";
constexpr char kSelectKeys[] = "SELECT alg_key FROM %1 WHERE alg_type = :type";

// Quoted, for an id may have a minus sign.
QString tableName(int id)
{
    // Id -3 gives "e_algorithm_-3", a syntax error without the quotes.
    return QString("\"e_algorithm_%1\"").arg(id);
}

// Qt binds a null string as NULL, which equals no key, not even itself.
QString notNull(const QString& key)
{
    return key.isNull() ? QString("") : key;
}

} // namespace

QSqliteAlgorithm::QSqliteAlgorithm(const QString& directory)
    : QWqDbSqlite(directory + kFileName, {}, {})
{}

bool QSqliteAlgorithm::CreateTable(int id)
{
    return ensureOpen() && run(id, kCreateTable, {}).has_value();
}

bool QSqliteAlgorithm::Replace(int id, const QString& key, int type, const QByteArray& data)
{
    const QVariantMap values = {{":key", notNull(key)}, {":type", type}, {":data_buffer", data}};
    // A statement without rows yields an empty list, which is success; nullopt alone means
    // failure.
    return run(id, kReplace, values).has_value();
}

bool QSqliteAlgorithm::Delete(int id, const QString& key)
{
    return run(id, kDelete, {{":key", notNull(key)}}).has_value();
}

bool QSqliteAlgorithm::Select(int id, const QString& key, int type, QByteArray& data)
{
    const auto blobs = run(id, kSelectData, {{":key", notNull(key)}, {":type", type}});
    if (!blobs || blobs->isEmpty())
        return false;
    data = blobs->first().toByteArray();
    return true;
}

QStringList QSqliteAlgorithm::Keys(int id, int type)
{
    const auto keys = run(id, kSelectKeys, {{":type", type}});
    return keys ? QVariant(*keys).toStringList() : QStringList();
}

bool QSqliteAlgorithm::ensureOpen()
{
    QMutexLocker lock(&m_mutex);
    return isOpen() || open();
}

std::optional<QVariantList> QSqliteAlgorithm::run(int id, const QString& statement,
                                                  const QVariantMap& values)
{
    QMutexLocker lock(&m_mutex);
    // Without the SQLite driver, QSqlQuery would turn to the host's default connection.
    if (!isOpen())
        return std::nullopt;

    QSqlQuery query(*this);
    query.setForwardOnly(true);
    if (!query.prepare(statement.arg(tableName(id))))
        return std::nullopt;
    for (auto value = values.begin(); value != values.end(); ++value)
        query.bindValue(value.key(), value.value());
    if (!query.exec())
        return std::nullopt;

    QVariantList column;
    while (query.next())
        column.append(query.value(0));
    // next() returns false at the end and on an error alike. Without this check, a list cut short
    // would pass as complete.
    if (query.lastError().isValid())
        return std::nullopt;
    return column;
}
