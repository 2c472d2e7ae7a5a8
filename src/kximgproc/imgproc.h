#pragma once

#include "kxbase/imgprocmodule.h"
#include "kxbase/safemap.h"
#include "kximgproc/loadalgorithm.h"
#include "kximgproc/sqlitealgorithm.h"

#include <atomic>
#include <memory>

/// An algorithm object and the plug-in that must delete it. Neither is null.
struct tagALGORITHM_ENGINE
{
    IAlgorithm* pAlgorithm;
    CLoadAlgorithm* pLoader;
};

/// Owns the algorithm plug-ins, an algorithm object for each image thread and plug-in key, and an
/// option store for each algorithm id. All are made on first use and stay until Stop.
///
/// Lock order: m_mapEngine, m_mapOption, the data store. An algorithm may ask for an option store
/// from any of its entry points, so none is called under the lock of m_mapOption.
class CImgProc : public IImgProc
{
public:
    explicit CImgProc(const tagIMGPROC_INI_SETTING* setting);
    ~CImgProc() override;

    /// Loads the default plug-in and lets frames in, even if that failed. Always 1.
    int Start();

    /// Turns new frames away, waits for those inside, and deletes all that was made. No option is
    /// saved.
    void Stop();

    int IImageProcess(IImageObject* image, IDetectorEngine* engine) override;
    IAlgorithmOption* IGetAlgorithmOption(int algorithmId) override;

private:
    /// One thread's algorithm objects, by plug-in key.
    using EngineMap = QMap<QString, tagALGORITHM_ENGINE*>;

    /// The calling thread's object for the key; null when none can be made. Throws what the
    /// plug-in's Algorithm_Create throws.
    IAlgorithm* threadAlgorithm(const QString& key, int algorithmId, IDetectorEngine* engine);
    CLoadAlgorithm* chooseLoader(const QString& key, int algorithmId);

    static IAlgorithmOption* CreateOption(const int& id, void* self);
    static CLoadAlgorithm* CreateLoader(const QString& key, void* unused);
    static void DeleteEngines(EngineMap& engines, void* unused);
    static void DeleteOption(const int& id, IAlgorithmOption*& option, void* unused);
    static void DeleteLoader(CLoadAlgorithm*& loader, void* unused);

    std::atomic<bool> m_bRun = false;
    QSqliteAlgorithm m_db;
    std::atomic<qint32> m_nActive = 0; ///< The calls inside IImageProcess.
    CSafeMap<int, IAlgorithmOption*> m_mapOption;
    CSafeMap<QString, CLoadAlgorithm*> m_mapLoader; ///< Null for a key that failed to load.
    std::unique_ptr<CLoadAlgorithm> m_pDefaultLoader;

    /// A thread uses its own entry without the lock, for only Stop removes one.
    CSafeMap<Qt::HANDLE, EngineMap> m_mapEngine;
};
