#pragma once

#include <kx/algorithmoption.h>

#include <QJsonObject>
#include <QReadWriteLock>

#include <atomic>

class QBuffer;
class QSqliteAlgorithm;

/// The options of one algorithm id, and its way into the data store. Any thread may use it.
/// Deleting it saves nothing.
class CAlgorithmOption : public IAlgorithmOption
{
public:
    /// Reads basePath + "_<id>.json.dat" or else "_<id>.json", and makes the id's table. The data
    /// store must outlive this object.
    CAlgorithmOption(QString basePath, int id, QSqliteAlgorithm* db);

    int IGetInt(const QString& key, int defaultValue) override;
    void ISetInt(const QString& key, int value) override;
    QString IGetString(const QString& key, const QString& defaultValue) override;
    void ISetString(const QString& key, const QString& value) override;
    bool ISave(bool wait) override;
    QVariantMap IToVariantMap() override;
    bool ISaveData(const QString& key, int type, const QByteArray& data) override;
    bool ILoadData(const QString& key, int type, QByteArray* data) override;
    bool IDeleteData(const QString& key) override;
    QStringList IKeys(int type) override;
    QVariant IGetValue(const QString& key, const QVariant& defaultValue) override;
    void ISetValue(const QString& key, const QVariant& value) override;

    /// Empty for a key that holds no object. Stores no default.
    virtual QJsonObject IGetObject(const QString& key);

    /// Saves all of the buffer's bytes. False for a null buffer.
    virtual bool ISaveData(const QString& key, int type, QBuffer* buffer);

private:
    /// Whether a getter can use what a key holds; a missing key holds an undefined value.
    using Usable = bool (*)(const QJsonValue& value);

    QString defaultsFile() const;
    QString workingFile() const;
    QJsonValue stored(const QString& key);

    /// The one writer of m_json. With keep, a value for which that holds stays in place.
    /// @return the value that stayed; undefined when the new one was stored.
    QJsonValue Insert(const QString& key, const QJsonValue& value, Usable keep = nullptr);

    /// The key's value if it is usable. Otherwise stores the default and is undefined.
    template <typename Default>
    QJsonValue storedOrInsert(const QString& key, const Default& defaultValue, Usable usable);

    QJsonObject m_json;
    const qint32 m_nId;
    const QString m_strPath;
    std::atomic<bool> m_bDirty = false; ///< Written under m_lock, but read without it.
    QReadWriteLock m_lock;              ///< Guards m_json, m_bUnread and the working file.
    QSqliteAlgorithm* const m_pDb;
    bool m_bUnread = false; ///< Whatever the working file holds, it never reached m_json.
};
