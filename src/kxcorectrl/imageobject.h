#pragma once

#include <kx/imageobject.h>

class CCoreCtrl;
class CWqCameraImage;

/// What an algorithm sees of the frame that an image thread is processing. It belongs to that one
/// thread. Between frames its getters give 0 or null, and whatever needs a frame does nothing.
class CImageObject : public IImageObject
{
public:
    explicit CImageObject(CCoreCtrl* owner) : m_pCoreCtrl(owner) {}

    /// Points at the frame, which is borrowed, or at none. Always true.
    bool setCameraImage(CWqCameraImage* image);

    int IGetImageFormat() override;
    uchar* IGetImageData(int& width, int& height, int& bitsPerPixel, int& bytesPerLine) override;
    int IGetCameraId() override;
    int IGetAlgorithmId() override;
    unsigned int IGetImageId() override;
    int IGetFrameValue() override;
    void ISetCameraParam(void* param) override;
    void INotifyGui(void* value) override;
    void ISendFrame(const tagCOMM_REQUEST* request, const char* data, int len) override;
    void ISendNamedData(const char* name, int value, const char* data, int len) override;
    void IDrawShape(int type, const void* data, int size) override;
    void ISendCodedData(quint16 code, const char* data, int len) override;
    void ISendData(const char* data, int len) override;
    quint64 IGetMeterValue() override;
    const char* IGetImagePath() override;
    void IShowImage(QImage& image, void* unused) override;
    QImage IGetImage() override;
    const QByteArray* IGetAlgorithmDll() override;
    void ISetAlgorithmResult(const QString& key, const QVariant& value) override;
    void IAddAlgorithmResult(const QString& key, const QVariant& value) override;
    void ICopyImageFile(const QString& folder) override;
    IAlgorithmShared* IGetAlgorithmShared() override;
    void ISendMessageMap(const QVariantMap& map) override;
    const QByteArray* IGetCameraName() override;
    const QVariant* IGetUserData() override;
    qint64 IGetCreateTime() override;

private:
    QString cameraName() const;

    CWqCameraImage* m_pCameraImage = nullptr;
    CCoreCtrl* const m_pCoreCtrl;
};
