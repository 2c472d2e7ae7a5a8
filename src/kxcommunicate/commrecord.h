#pragma once

#include <kx/commconfig.h>

#include <QMutex>

/// A channel's record, shared by the configuration list and the channel, so that it lasts as long
/// as either needs it. Any thread may use it; readers get a copy.
class CCommRecord
{
public:
    explicit CCommRecord(const tagCOMM_CONFIG& config) : m_config(config) {}

    tagCOMM_CONFIG Get() const;
    void Set(const tagCOMM_CONFIG& config);
    void SetEnabled(bool enabled);
    void SetState(emCommState state);

    /// From closed to waiting, if the record is enabled.
    void Arm();

private:
    mutable QMutex m_mutex; // Guards m_config. Nothing is called or locked under it.
    tagCOMM_CONFIG m_config;
};
