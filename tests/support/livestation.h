#pragma once

#include "support/plugins/algorithmscript.h"
#include "support/plugins/camerascript.h"
#include "support/teststation.h"

#include <kx/corectrl.h>

/// A station that runs the real library, loaded and driven as a host does it. It has the test
/// camera for the types 100 to 109 and 140 to 149, and the test algorithm as its default.
///
/// It frees the library when it dies, so declare it after whatever the library calls.
class LiveStation : public TestStation
{
public:
    LiveStation();
    ~LiveStation();

    static QString libraryFile();

    /// Write the files. The texts are the members of "devices" and "windows", and the elements of
    /// "COM"; every camera and channel in them is enabled.
    void configureThreads(int count) const;
    void configureCameras(const QByteArray& devices, const QByteArray& windows = {}) const;
    void configureChannels(const QByteArray& entries) const;

    /// The two exports.
    ICoreCtrl* init(IGuiCallback* host);
    ICoreCtrl* init(tagCORECTRL_INI_SETTING* setting) const;
    void free() const { m_free(); }

    CameraScript cameras;
    AlgorithmScript algorithm;

private:
    void enable(const QString& list, const QStringList& names) const;

    pfnCoreCtrlInit m_init = nullptr;
    pfnCoreCtrlFree m_free = nullptr;
};
