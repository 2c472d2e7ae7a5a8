// A sibling module that answers ICall2 by telling the caller about itself.

#include <kx/tarsel.h>

#include <QByteArray>

namespace {

class Connection : public ITarselConnect
{
public:
    explicit Connection(const tagTARSEL_INI_SETTING& setting)
        : m_setting(QByteArray::number(setting.nKind) + ' ' + setting.pszJson)
    {}

    ~Connection() override
    {
        if (m_freed)
            *m_freed = true;
    }

    /// Writes the setting into the QByteArray now, and true into the bool when it is freed.
    void ICall2(void* setting, void* freed) override
    {
        *static_cast<QByteArray*>(setting) = m_setting;
        m_freed = static_cast<bool*>(freed);
    }

private:
    QByteArray m_setting;
    bool* m_freed = nullptr;
};

} // namespace

KX_EXPORT ITarselConnect* Lib_Tarsel_New(tagTARSEL_INI_SETTING* setting)
{
    return new Connection(*setting);
}

KX_EXPORT void Lib_Tarsel_Free(ITarselConnect* connection)
{
    delete connection;
}
