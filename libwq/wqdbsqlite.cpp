#include "libwq/wqdbsqlite.h"

#include "libwq/platform.h"

QWqDbSqlite::QWqDbSqlite(const QString& fileName, const QString& userName, const QString& password)
    : QSqlDatabase("QSQLITE")
{
    setDatabaseName(SystemPath(fileName));
    if (!userName.isEmpty()) {
        setUserName(userName);
        setPassword(password);
    }
}
