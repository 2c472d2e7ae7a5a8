#include "kxcommunicate/commrecord.h"

tagCOMM_CONFIG CCommRecord::Get() const
{
    QMutexLocker lock(&m_mutex);
    return m_config;
}

void CCommRecord::Set(const tagCOMM_CONFIG& config)
{
    QMutexLocker lock(&m_mutex);
    m_config = config;
}

void CCommRecord::SetEnabled(bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_config.enabled = enabled ? 1 : 0;
}

void CCommRecord::SetState(emCommState state)
{
    QMutexLocker lock(&m_mutex);
    m_config.state = state;
}

void CCommRecord::Arm()
{
    QMutexLocker lock(&m_mutex);
    if (m_config.enabled == 1 && m_config.state == emCommStateClosed)
        m_config.state = emCommStateWaiting;
}
