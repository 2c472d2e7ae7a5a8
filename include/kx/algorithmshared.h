#pragma once

#include <QString>
#include <QStringList>

/// The values that the host shares with all algorithms through ICoreCtrl::ISetSharedValue. It
/// starts with "app_status" = 0. The library owns it until Lib_CoreCtrl_Free; any thread may read.
class IAlgorithmShared
{
public:
    virtual ~IAlgorithmShared() = default;

    /// When a value was last set, in seconds since 1970-01-01 UTC.
    virtual quint32 IGetUpdateTime() = 0;

    /// Empty for a key that is missing.
    virtual QStringList IGetStringList(const QString& key) = 0;

    /// The default answers for a key that is missing or doesn't convert to an int.
    virtual int IGetInt(const QString& key, int defaultValue) = 0;
};
