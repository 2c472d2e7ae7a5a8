/*
 * Stands in for a camera image in the host's tests. It supplies the algorithm id, the key that
 * picks the plug-in and an image path, and it records the messages sent back; the other calls do
 * nothing or return zero, null or empty values.
 */
#pragma once

#include "support/recorded.h"

#include <kx/imageobject.h>

#include <utility>

/// A frame that has only what image processing itself asks of one.
class StillFrame : public IImageObject
{
public:
    StillFrame(int algorithmId, QByteArray key) : m_algorithmId(algorithmId), m_key(std::move(key))
    {}

    int IGetAlgorithmId() override { return m_algorithmId; }
    // The pointer leads into the frame, so it is valid only while the frame lives.
    const QByteArray* IGetAlgorithmDll() override { return &m_key; }
    // Crash reports quote this path, and its backslashes and non-ASCII letter have to arrive there
    // unchanged.
    const char* IGetImagePath() override { return "D:\\größe\\1.bmp"; }
    void ISendMessageMap(const QVariantMap& map) override { messages.add(map); }

    int IGetImageFormat() override { return 0; }
    // Leaves the caller's four variables unset, so a scripted algorithm must not read them.
    uchar* IGetImageData(int&, int&, int&, int&) override { return nullptr; }
    int IGetCameraId() override { return 0; }
    unsigned int IGetImageId() override { return 0; }
    int IGetFrameValue() override { return 0; }
    void ISetCameraParam(void*) override {}
    void INotifyGui(void*) override {}
    void ISendFrame(const tagCOMM_REQUEST*, const char*, int) override {}
    void ISendNamedData(const char*, int, const char*, int) override {}
    void IDrawShape(int, const void*, int) override {}
    void ISendCodedData(quint16, const char*, int) override {}
    void ISendData(const char*, int) override {}
    quint64 IGetMeterValue() override { return 0; }
    void IShowImage(QImage&, void*) override {}
    QImage IGetImage() override { return {}; }
    void ISetAlgorithmResult(const QString&, const QVariant&) override {}
    void IAddAlgorithmResult(const QString&, const QVariant&) override {}
    void ICopyImageFile(const QString&) override {}
    IAlgorithmShared* IGetAlgorithmShared() override { return nullptr; }
    const QByteArray* IGetCameraName() override { return nullptr; }
    const QVariant* IGetUserData() override { return nullptr; }
    qint64 IGetCreateTime() override { return 0; }

    // Collects over the frame's whole life, so a test compares the total.
    Recorded<QVariantMap> messages;

private:
    // Constant, so several threads can process the same frame without a lock.
    const int m_algorithmId;
    const QByteArray m_key;
};
