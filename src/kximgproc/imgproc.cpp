#include "kximgproc/imgproc.h"

#include "kxbase/hostfiles.h"
#include "kxbase/logging.h"
#include "kximgproc/algorithmoption.h"
#include "kximgproc/atomicrefguard.h"
#include "libwq/dllloader.h"

#include <QThread>

namespace {

constexpr char kPluginName[] = "kxAlgorithmd";
constexpr char kDefaultKey[] = "0";
constexpr char kOptionsName[] = "algorithm";
constexpr int kDefaultAlgorithmId = 0;
constexpr int kStopPollMs = 25;

const tagHOST_PATHS* g_pHostPaths = nullptr;

QString pluginKey(IImageObject& image)
{
    const QByteArray* key = image.IGetAlgorithmDll();
    return key ? QString::fromUtf8(*key) : QString();
}

QString pluginName(const QString& key)
{
    return key == kDefaultKey ? QString(kPluginName) : kPluginName + ('_' + key);
}

QString pluginPath(const QString& key)
{
    const QString name = pluginName(key);
    const auto pluginDirectory = QString::fromUtf8(g_pHostPaths->szPluginDir);
    if (DllExists(pluginDirectory, name))
        return pluginDirectory + name;
    return QString::fromUtf8(g_pHostPaths->szAppDir) + name;
}

void reportCrash(IImageObject& image)
{
    const auto path = QString::fromUtf8(image.IGetImagePath());
    qCWarning(lcImgProc, "ERROR: Algorithm Crash!!!  Image URL:%s", qUtf8Printable(path));
    image.ISendMessageMap({{"ui_error", "ERROR: Algorithm Crash!!! Image URL:" + path}});
}

} // namespace

CImgProc::CImgProc(const tagIMGPROC_INI_SETTING* setting)
    : m_db(QString::fromUtf8(setting->pHostPaths->szDbDir))
{
    g_pHostPaths = setting->pHostPaths;
}

CImgProc::~CImgProc()
{
    Stop();
}

int CImgProc::Start()
{
    m_pDefaultLoader.reset(CreateLoader(kDefaultKey, nullptr));
    m_bRun = true;
    return 1;
}

void CImgProc::Stop()
{
    m_bRun = false;
    while (m_nActive > 0)
        QThread::msleep(kStopPollMs);

    // The algorithms go first: they need their plug-ins, and may still use or make option stores.
    m_mapEngine.Clear(DeleteEngines);
    m_mapOption.Clear(DeleteOption);
    m_mapLoader.Clear(DeleteLoader);
    m_pDefaultLoader.reset();
}

int CImgProc::IImageProcess(IImageObject* image, IDetectorEngine* engine)
{
    // Count first, look second: then either Stop sees this call, or this call sees Stop.
    const CAtomicRefGuard active(&m_nActive);
    if (!image || !m_bRun)
        return 0;

    const int algorithmId = image->IGetAlgorithmId();
    IAlgorithmOption* option = IGetAlgorithmOption(algorithmId);
    int result = 0;
    try {
        IAlgorithm* algorithm = threadAlgorithm(pluginKey(*image), algorithmId, engine);
        if (!algorithm)
            return 0;
        result = algorithm->IProcess(image, algorithmId, engine);
    } catch (...) {
        reportCrash(*image);
    }
    option->ISave(true);
    return result;
}

IAlgorithmOption* CImgProc::IGetAlgorithmOption(int algorithmId)
{
    return m_mapOption.GetOrCreate(algorithmId, CreateOption, this);
}

IAlgorithm* CImgProc::threadAlgorithm(const QString& key, int algorithmId, IDetectorEngine* engine)
{
    EngineMap& engines = m_mapEngine[QThread::currentThreadId()];
    if (const tagALGORITHM_ENGINE* known = engines.value(key))
        return known->pAlgorithm;

    CLoadAlgorithm* loader = chooseLoader(key, algorithmId);
    IAlgorithm* algorithm = loader ? loader->m_pfnCreate(engine) : nullptr;
    if (algorithm)
        engines.insert(key, new tagALGORITHM_ENGINE{algorithm, loader});
    return algorithm;
}

CLoadAlgorithm* CImgProc::chooseLoader(const QString& key, int algorithmId)
{
    if (algorithmId != kDefaultAlgorithmId) {
        if (CLoadAlgorithm* loader = m_mapLoader.GetOrCreate(key, CreateLoader))
            return loader;
    }
    return m_pDefaultLoader.get();
}

IAlgorithmOption* CImgProc::CreateOption(const int& id, void* self)
{
    const auto basePath = QString::fromUtf8(ConfigDirectory(*g_pHostPaths) + kOptionsName);
    return new CAlgorithmOption(basePath, id, &static_cast<CImgProc*>(self)->m_db);
}

CLoadAlgorithm* CImgProc::CreateLoader(const QString& key, void* /*unused*/)
{
    // With a separator in it, a key could name any library on the disk.
    if (key.contains('/') || key.contains('\\')) {
        CLoadAlgorithm::LogLoadFailure(pluginName(key));
        return nullptr;
    }

    auto loader = std::make_unique<CLoadAlgorithm>();
    return loader->LoadAlg(pluginPath(key)) ? loader.release() : nullptr;
}

void CImgProc::DeleteEngines(EngineMap& engines, void* /*unused*/)
{
    for (auto entry = engines.cbegin(); entry != engines.cend(); ++entry) {
        const std::unique_ptr<tagALGORITHM_ENGINE> record(entry.value());
        try {
            record->pLoader->m_pfnDelete(record->pAlgorithm);
        } catch (...) {
            qCWarning(lcImgProc, "Algorithm_Delete threw an exception; key=%s",
                      qUtf8Printable(entry.key()));
        }
    }
    engines.clear();
}

void CImgProc::DeleteOption(const int& /*id*/, IAlgorithmOption*& option, void* /*unused*/)
{
    delete option;
}

void CImgProc::DeleteLoader(CLoadAlgorithm*& loader, void* /*unused*/)
{
    delete loader;
}
