#include "kxcommunicate/globalcommunicate.h"

#include "kxbase/commfile.h"
#include "kxbase/hostfiles.h"
#include "kxbase/jsonfile.h"

CGlobalCommunicate::CGlobalCommunicate(const tagCOMMUNICATE_INI_SETTING& setting)
    : m_pHostPaths(setting.pHostPaths), m_pCommCallback(setting.pCommCallback)
{
    readConfig();
}

std::shared_ptr<CCommRecord> CGlobalCommunicate::FindConfig(const QString& name) const
{
    for (const auto& record : m_listConfig.Items()) {
        if (record->Get().name == name)
            return record;
    }
    return nullptr;
}

std::shared_ptr<CCommRecord> CGlobalCommunicate::AddConfig(const tagCOMM_CONFIG& config)
{
    auto record = std::make_shared<CCommRecord>(config);
    m_listConfig.Append(record);
    return record;
}

void CGlobalCommunicate::RemoveConfig(const QString& name)
{
    m_listConfig.RemoveOne(FindConfig(name));
}

void CGlobalCommunicate::UpdateConfig(const tagCOMM_CONFIG& config)
{
    if (const auto record = FindConfig(config.name))
        record->Set(config);
}

QList<tagCOMM_CONFIG> CGlobalCommunicate::AllConfigs() const
{
    QList<tagCOMM_CONFIG> configs;
    for (const auto& record : m_listConfig.Items())
        configs.append(record->Get());
    return configs;
}

void CGlobalCommunicate::readConfig()
{
    const QString fileName = QString::fromUtf8(BuildConfigPath(*m_pHostPaths, "communicate"));
    const QStringList enabledNames =
        JsonArrayToStringList(ReadUserSettings(*m_pHostPaths).value("enable_devices").toArray());

    for (tagCOMM_CONFIG& config : CommFileFromJson(ReadSettingsFile(fileName, m_strUnreadFile))) {
        if (enabledNames.contains(config.name)) {
            config.enabled = 1;
            config.state = emCommStateClosed;
        }
        AddConfig(config);
    }
}
