#include "kxbase/libtarsel.h"

#include "kxbase/jsonfile.h"

#include <QMutex>

#include <utility>

namespace {

constexpr char kInitExport[] = "Lib_Tarsel_New";
constexpr char kFreeExport[] = "Lib_Tarsel_Free";
constexpr qint32 kSettingKind = 2;

QRecursiveMutex g_mutexTarsel; // Guards the two below.
std::unique_ptr<CLibTarsel> g_pLibTarsel;
ITarselConnect* g_pTarselConnect = nullptr;

} // namespace

CLibTarsel::CLibTarsel(const char* directory)
    : m_pLoader(std::make_unique<Loader>("tarseld", kInitExport, kFreeExport, directory))
{}

CLibTarsel::CLibTarsel(const QStringList& directories)
    : m_pLoader(std::make_unique<Loader>("tarsel", kInitExport, kFreeExport, directories))
{}

ITarselConnect* CLibTarsel::New(tagTARSEL_INI_SETTING* setting)
{
    return m_pLoader->ModuleInit(setting);
}

bool CLibTarsel::Free(ITarselConnect* connection)
{
    m_pLoader->ModuleFree(connection);
    return true;
}

void TarselInit(const char* directory, const char* fileName)
{
    QMutexLocker lock(&g_mutexTarsel);
    if (!g_pLibTarsel)
        g_pLibTarsel = std::make_unique<CLibTarsel>(directory);
    if (g_pTarselConnect)
        return;

    const QByteArray json = JsonToText({{"file_name", QString::fromUtf8(fileName)}});
    tagTARSEL_INI_SETTING setting = {kSettingKind, json.constData()};
    g_pTarselConnect = g_pLibTarsel->New(&setting);
}

void TarselFree()
{
    QMutexLocker lock(&g_mutexTarsel);
    if (g_pTarselConnect)
        g_pLibTarsel->Free(std::exchange(g_pTarselConnect, nullptr));
    g_pLibTarsel.reset();
}

void TarselCall(void* first, void* second)
{
    QMutexLocker lock(&g_mutexTarsel);
    if (g_pTarselConnect)
        g_pTarselConnect->ICall2(first, second);
}
