#pragma once

#include "libwq/platform.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QStringList>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcDllLoader)

/// Whether the file directory + name exists, with the system's library suffix added unless the name
/// has it. No separator is put between the two.
bool DllExists(const QString& directory, const QString& name);

/// The first of the directories in which DllExists finds the name.
std::optional<QString> FindDllDirectory(const QStringList& directories, const QString& name);

/// The export of that name as a function pointer of the given type, or null. Loads the library.
template <typename Function>
Function ResolveExport(QLibrary& library, const char* name)
{
    return reinterpret_cast<Function>(library.resolve(name));
}

/// A module library with one export that starts it and one that ends it. The library stays loaded
/// for as long as this object lives.
template <typename InitArgument, typename InitResult, typename FreeArgument, typename FreeResult>
class CDllLoader
{
public:
    /// Loads directory + module. With a null directory the system searches for the module.
    CDllLoader(const char* module, const char* initName, const char* freeName,
               const char* directory)
    {
        load(QString::fromUtf8(directory) + QString::fromUtf8(module), initName, freeName);
    }

    /// Loads module + "d" from the first directory that has it, else tries the last.
    CDllLoader(const char* module, const char* initName, const char* freeName,
               const QStringList& directories)
    {
        const QString name = QString::fromUtf8(module) + 'd';
        const QString last = directories.isEmpty() ? QString() : directories.last();
        load(FindDllDirectory(directories, name).value_or(last) + name, initName, freeName);
    }

    ~CDllLoader() { m_library.unload(); }

    /// The init export's result; null when the module or that export is missing.
    InitResult ModuleInit(InitArgument argument)
    {
        if (!m_pfnInit) {
            qCDebug(lcDllLoader, "Failed to get the export init function in module init");
            return InitResult();
        }
        return m_pfnInit(argument);
    }

    /// Calls the free export, if there is one.
    void ModuleFree(FreeArgument argument)
    {
        if (m_pfnFree)
            m_pfnFree(argument);
    }

private:
    using InitFunction = InitResult (*)(InitArgument);
    using FreeFunction = FreeResult (*)(FreeArgument);

    void load(const QString& path, const char* initName, const char* freeName)
    {
        m_library.setFileName(SystemPath(path));
        m_pfnInit = ResolveExport<InitFunction>(m_library, initName);
        m_pfnFree = ResolveExport<FreeFunction>(m_library, freeName);
    }

    QLibrary m_library;
    InitFunction m_pfnInit = nullptr;
    FreeFunction m_pfnFree = nullptr;
};
