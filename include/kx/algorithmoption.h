#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

/// The settings and the stored data of one algorithm id, from ICoreCtrl::IGetAlgorithmOption. The
/// library owns it until Lib_CoreCtrl_Free. Any thread may call any operation.
///
/// Options live in "algorithm_<id>.json.dat" in the configuration directory; where that is missing
/// or doesn't parse, they are read from "algorithm_<id>.json". Changes are written after the id's
/// next frame that reaches an algorithm, or by ISave, but not at shut-down: call ISave after a
/// change that must not be lost. A ".dat" file that wasn't read is first copied to ".dat.bad".
///
/// Data lives in algorithm.db, one blob per key and type, and is written at once.
class IAlgorithmOption
{
public:
    virtual ~IAlgorithmOption() = default;

    /// A key that holds no number is given the default, in place of whatever it held. A number that
    /// is no int stays, and reads as the default.
    virtual int IGetInt(const QString& key, int defaultValue) = 0;
    virtual void ISetInt(const QString& key, int value) = 0;

    /// A key that holds no string is given the default, in place of whatever it held.
    virtual QString IGetString(const QString& key, const QString& defaultValue) = 0;
    virtual void ISetString(const QString& key, const QString& value) = 0;

    /// Writes the options if any has changed.
    /// @return false when the write failed, or when wait is false and the store is busy. The file
    /// is then intact, and the next save tries again.
    virtual bool ISave(bool wait) = 0;

    /// All options.
    virtual QVariantMap IToVariantMap() = 0;

    /// Replaces the blob of that key and type. False on a database error.
    virtual bool ISaveData(const QString& key, int type, const QByteArray& data) = 0;

    /// False, with data untouched, when there is no such blob, data is null or the database fails.
    virtual bool ILoadData(const QString& key, int type, QByteArray* data) = 0;

    /// Deletes the key's blobs of every type. False on a database error only.
    virtual bool IDeleteData(const QString& key) = 0;

    /// The keys that have a blob of that type, in no particular order.
    virtual QStringList IKeys(int type) = 0;

    /// An option of any type. A missing key is given the default.
    virtual QVariant IGetValue(const QString& key, const QVariant& defaultValue) = 0;

    /// Stores the value as QJsonValue::fromVariant converts it.
    virtual void ISetValue(const QString& key, const QVariant& value) = 0;
};
