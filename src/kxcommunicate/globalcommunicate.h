#pragma once

#include "kxbase/communicatemodule.h"
#include "kxbase/safelist.h"
#include "kxcommunicate/commrecord.h"

#include <memory>

/// The module's context: what it was given at start, and the channel records. Any thread may read
/// it; the manager's lock keeps those who change it apart.
class CGlobalCommunicate
{
public:
    /// Reads communicate.json, and from the host's settings which channels are enabled.
    explicit CGlobalCommunicate(const tagCOMMUNICATE_INI_SETTING& setting);

    /// The first record of that name, or null.
    std::shared_ptr<CCommRecord> FindConfig(const QString& name) const;

    std::shared_ptr<CCommRecord> AddConfig(const tagCOMM_CONFIG& config);

    /// Takes the first record of that name, if any, out of the list.
    void RemoveConfig(const QString& name);

    /// Overwrites the first record that has config's name, if any.
    void UpdateConfig(const tagCOMM_CONFIG& config);

    /// Copies of the records: those of the file first, then those added since.
    QList<tagCOMM_CONFIG> AllConfigs() const;

    const tagHOST_PATHS* const m_pHostPaths;
    ICommCallback* const m_pCommCallback;
    QString m_strUnreadFile; ///< See ReadSettingsFile. Fixed at construction.

private:
    void readConfig();

    CSafeList<std::shared_ptr<CCommRecord>> m_listConfig;
};

/// Set before the module's threads start, and cleared after they have ended.
extern CGlobalCommunicate* g_pGlobalCommunicate;
