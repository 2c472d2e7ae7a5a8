#include "kxcorectrl/qkxthreadimage.h"

#include "kxbase/libtarsel.h"
#include "kxbase/logging.h"
#include "kxbase/wqcameraimage.h"
#include "kxcorectrl/corectrl.h"
#include "kxcorectrl/globalcorectrl.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 kSlowPopMs = 100;

template <typename Work>
qint64 millisecondsFor(Work work)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    work();
    return stopwatch.elapsed();
}

} // namespace

QKxThreadImage::QKxThreadImage(CCoreCtrl* owner, IDetectorEngine* engine, QObject* parent)
    : QKxThreadBase(parent), m_pCoreCtrl(owner), m_pDetectorEngine(engine), m_imageObject(owner)
{}

QKxThreadImage::~QKxThreadImage()
{
    TarselFree();
}

bool QKxThreadImage::loop()
{
    if (CWqCameraImage* frame = pop()) {
        show(frame);
        process(frame);
        CameraPool()->IReleaseImage(frame);
    } else {
        QKxThreadBase::loop();
    }
    return true;
}

CWqCameraImage* QKxThreadImage::pop()
{
    CWqCameraImage* frame = nullptr;
    const qint64 cost = millisecondsFor([&] { frame = CameraPool()->IPopImage(); });
    if (cost > kSlowPopMs)
        qCWarning(lcCore, "Pop image from poll cost %lld MSecs - QKxThreadImage::loop", cost);
    return frame;
}

void QKxThreadImage::show(CWqCameraImage* frame)
{
    const qint64 cost = millisecondsFor([&] { m_pCoreCtrl->showFrame(frame); });
    qCDebug(lcCore, "Show camera image to UI cost %lld MSecs - QKxThreadImage::loop", cost);
}

void QKxThreadImage::process(CWqCameraImage* frame)
{
    m_imageObject.setCameraImage(frame);
    const qint64 cost =
        millisecondsFor([&] { ImgProc()->IImageProcess(&m_imageObject, m_pDetectorEngine); });
    m_imageObject.setCameraImage(nullptr);
    qCDebug(lcCore, "Process Image(ID:%u) cost %lld MSecs - QKxThreadImage::loop", frame->ImageId(),
            cost);
}
