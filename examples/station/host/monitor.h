#pragma once

#include "../engine.h"

#include <kx/corectrl.h>

#include <condition_variable>
#include <functional>
#include <mutex>

/// All that the library has reported so far.
struct Tally
{
    struct Camera
    {
        int frames = 0;
        int defects = 0;
    };

    QMap<QString, Camera> cameras;
    QStringList windowKeys;
    int triggers = 0;      ///< The parts that the controller has announced.
    quint64 meter = 0;     ///< Stamped on the latest line-scan image.
    int pulsesSent = 0;    ///< On the reject output.
    int pulsesCounted = 0; ///< By the IO board.
};

/// The two objects that a host gives the library, in one. The library's threads call it, several at
/// once; it keeps a tally for the main thread and rejects each frame that has a defect.
class Monitor : public IGuiCallback, public IDetectorEngine
{
public:
    /// Call it before IInitialize lets the first frame in.
    void attach(ICoreCtrl* core) { m_core = core; }

    Tally tally() const;

    /// Waits until the condition holds. False when that takes longer than a working station would.
    bool waitFor(const std::function<bool(const Tally&)>& condition) const;

    IAlgorithmOption* options(int algorithmId) override;

    void IAddImageWindow(const tagWINDOW_CONFIG* config, const QString& key) override;
    void ITriggerSignal(bool triggered) override;
    void IAlgorithmMessage(int flag, const QString& camera, const QVariantMap& map) override;
    void IIoInputChanged(uint oldInputs, uint newInputs) override;

    // A GUI would repaint here. This host only saves the windows at the end.
    void IUpdateImageWindow(CImageWindow*) override {}
    void INewCameraImage(const QVariantMap&) override {}

    void IAlgorithmNotify(int, const QString&, void*) override {}
    void IAlgorithmNamedData(const QString&, int, const QByteArray&) override {}
    void IAlgorithmData(int, const QString&, const QByteArray&) override {}
    void ICommEvent(uint, void*, uint) override {}
    void IPacketReceived(const char*, uint, const uchar*, uint) override {}
    void IUpdateAlgorithmResult(const QVariantMap&) override {}
    void IDataReceived(const char*, uint, const uchar*, uint) override {}
    QVariant IGetVariantById(int) override { return {}; }
    int IGetHeartbeatValue() override { return 0; }

private:
    void update(const std::function<void(Tally&)>& change);
    void pulseRejectOutput();

    ICoreCtrl* m_core = nullptr;

    Tally m_tally;
    mutable std::mutex m_mutex; ///< Guards m_tally.
    mutable std::condition_variable m_changed;
};
