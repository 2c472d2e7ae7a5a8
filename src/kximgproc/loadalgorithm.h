#pragma once

#include <kx/algorithm.h>

#include <QLibrary>

#include <memory>

/// One algorithm plug-in and its two exports. Once loaded it is only read, by any thread.
class CLoadAlgorithm
{
public:
    CLoadAlgorithm() = default;
    ~CLoadAlgorithm();
    Q_DISABLE_COPY_MOVE(CLoadAlgorithm)

    /// Loads the library, whose path needs no suffix. False, and logged, unless it has both
    /// exports. Until FreeAlg, further calls stay with the first path.
    bool LoadAlg(const QString& path);

    /// Forgets the library but leaves it in the process, where its threads and data may live on.
    void FreeAlg();

    /// Logs that the library at the path was not loaded.
    static void LogLoadFailure(const QString& path);

    pfnAlgorithmCreate m_pfnCreate = nullptr;
    pfnAlgorithmDelete m_pfnDelete = nullptr;

private:
    std::unique_ptr<QLibrary> m_pLibrary;
};
