#pragma once

#include <QMutex>
#include <QSqlDatabase>

/// A connection to an SQLite file, not yet open. Qt's list of connections doesn't know it, so it
/// can't collide with one of the host's.
class QWqDbSqlite : public QSqlDatabase
{
public:
    /// The password is ignored when the user name is empty.
    QWqDbSqlite(const QString& fileName, const QString& userName, const QString& password);
    virtual ~QWqDbSqlite() = default;
    Q_DISABLE_COPY_MOVE(QWqDbSqlite)

protected:
    /// Guards the connection. A query uses it from its construction to its destruction.
    QMutex m_mutex;
};
