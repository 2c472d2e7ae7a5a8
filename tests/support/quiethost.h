/*
 * Answers the host callbacks with empty bodies, so a derived test host writes out just the ones it
 * looks at. The two callbacks that return something give an invalid QVariant and 0, so a test that
 * depends on user data or a heartbeat has to override them.
 */
#pragma once

#include <kx/guicallback.h>

/// A host that ignores everything. Derive from it and override what matters.
class QuietHost : public IGuiCallback
{
public:
    void IUpdateImageWindow(CImageWindow*) override {}
    void INewCameraImage(const QVariantMap&) override {}
    void IAddImageWindow(const tagWINDOW_CONFIG*, const QString&) override {}
    void IAlgorithmNotify(int, const QString&, void*) override {}
    void ITriggerSignal(bool) override {}
    void IAlgorithmNamedData(const QString&, int, const QByteArray&) override {}
    void IAlgorithmData(int, const QString&, const QByteArray&) override {}
    void ICommEvent(uint, void*, uint) override {}
    void IPacketReceived(const char*, uint, const uchar*, uint) override {}
    void IUpdateAlgorithmResult(const QVariantMap&) override {}
    void IAlgorithmMessage(int, const QString&, const QVariantMap&) override {}
    // The braces make an invalid QVariant, not a null pointer or a zero, so isValid() is false for
    // whoever receives it.
    QVariant IGetVariantById(int) override { return {}; }
    void IIoInputChanged(uint, uint) override {}
    void IDataReceived(const char*, uint, const uchar*, uint) override {}
    int IGetHeartbeatValue() override { return 0; }
};
