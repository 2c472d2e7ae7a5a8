// What the operator sees: the display windows, and the values that pass between the algorithms and
// the host.

#include "kxcorectrl/corectrl.h"

#include "kxbase/wqcameraimage.h"
#include "kxcorectrl/globalcorectrl.h"

#include <kx/imagewindow.h>

namespace {

/// The indices of a camera's windows.
constexpr int kFrameWindow = 0;
constexpr int kProcessedWindow = 1;

// Call it without m_windowRecordsMutex: the host may answer with a call such as
// IRemoveWindowConfig, which takes that mutex, and a thread that locks it twice would hang.
void announceWindow(const tagWINDOW_CONFIG* record, const QString& key)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IAddImageWindow(record, key);
}

void announceUpdate(CImageWindow* window)
{
    if (IGuiCallback* gui = GuiCallback())
        gui->IUpdateImageWindow(window);
}

QString keyOf(const tagWINDOW_CONFIG& config)
{
    return CImageWindow::makeKey(config.device, config.index);
}

// The record belongs to the pool, so hold m_windowRecordsMutex while reading it. Case is ignored:
// "Cam1" finds "cam1", and of two such names the first one in the list wins.
const tagWINDOW_CONFIG* findWindowRecord(const QString& name)
{
    const QList<tagWINDOW_CONFIG*> records = CameraPool()->IGetWindowConfigs();
    for (const tagWINDOW_CONFIG* record : records) {
        if (record->name.compare(name, Qt::CaseInsensitive) == 0)
            return record;
    }
    return nullptr;
}

} // namespace

int CCoreCtrl::createImageWindows()
{
    int count = 0;
    for (tagWINDOW_CONFIG* record : CameraPool()->IGetWindowConfigs()) {
        // The host may have removed this record on hearing of an earlier window.
        QMutexLocker lock(&m_windowRecordsMutex);
        // Looks for the pointer alone in a fresh list, so a removed record is never read. A record
        // whose key is already taken gets no window and isn't counted.
        if (!CameraPool()->IGetWindowConfigs().contains(record) || !createImageWindow(*record))
            continue;

        const QString key = keyOf(*record);
        lock.unlock();
        announceWindow(record, key);
        ++count;
    }
    return count;
}

/// False when the key is taken. Call it with m_windowRecordsMutex held.
bool CCoreCtrl::createImageWindow(const tagWINDOW_CONFIG& config)
{
    const QString key = keyOf(config);
    // The test and the insert are two calls; m_windowRecordsMutex keeps another caller from taking
    // the key between them.
    if (m_mapImageWindows.Contains(key))
        return false;
    m_mapImageWindows.Insert(key, std::make_shared<CImageWindow>(config));
    return true;
}

void CCoreCtrl::deleteImageWindow(WindowPointer& window, void* /*context*/)
{
    // Lets go of the map's share. A thread that still draws into the window keeps it alive with
    // its own pointer.
    window.reset();
}

CCoreCtrl::WindowPointer CCoreCtrl::findWindow(const QByteArray& camera, int index) const
{
    return m_mapImageWindows.Value(CImageWindow::makeKey(QString::fromUtf8(camera), index), {});
}

// False means that the pool refused the record or, after the pool took it, that another window has
// the key. True doesn't promise a window: with createWindow false, none is made.
bool CCoreCtrl::ISetWindowConfig(const QString& name, const tagWINDOW_CONFIG& config,
                                 bool createWindow)
{
    QMutexLocker lock(&m_windowRecordsMutex);
    if (!CameraPool()->ISetWindowConfig(name, config, createWindow))
        return false;

    // The window is built from the pool's record, and the host is told of that record, not of the
    // caller's config.
    const tagWINDOW_CONFIG* record = createWindow ? findWindowRecord(name) : nullptr;
    if (!record)
        return true;
    if (!createImageWindow(*record))
        return false;

    const QString key = keyOf(*record);
    lock.unlock();
    announceWindow(record, key);
    return true;
}

bool CCoreCtrl::IRemoveWindowConfig(const QString& name)
{
    QMutexLocker lock(&m_windowRecordsMutex);
    tagWINDOW_CONFIG config;
    // The key comes from the record, so the window has to go before the pool forgets the record.
    if (IGetWindowConfig(name, &config))
        m_mapImageWindows.Remove(keyOf(config));
    return CameraPool()->IRemoveWindowConfig(name);
}

QImage CCoreCtrl::IGetWindowImage(const QString& key, int* lastFrame, QString* lastUrl)
{
    const WindowPointer window = m_mapImageWindows.Value(key, {});
    // Without a window the frame number is -1, the image is null and lastUrl keeps what it had.
    if (lastFrame)
        *lastFrame = window ? static_cast<int>(window->maxFrame()) : -1;
    if (!window)
        return {};
    if (lastUrl)
        *lastUrl = window->url();
    return window->readyImage();
}

QImage CCoreCtrl::IGetOriginImage(const QString& key)
{
    const WindowPointer window = m_mapImageWindows.Value(key, {});
    return window ? window->originImage() : QImage();
}

bool CCoreCtrl::showCameraImage(const QByteArray& camera, unsigned int frame, const QImage& image,
                                qint64 time, int windowIndex, const QString& url)
{
    // The host gets the image even when the camera has no window of that index.
    if (IGuiCallback* gui = GuiCallback()) {
        gui->INewCameraImage({{QStringLiteral("camera"), camera},
                              {QStringLiteral("frame"), frame},
                              {QStringLiteral("image"), image}});
    }

    const WindowPointer window = findWindow(camera, windowIndex);
    if (!window || !window->addFrame(image, frame, time, url))
        return false;
    announceUpdate(window.get());
    return true;
}

void CCoreCtrl::showFrame(CWqCameraImage* frame)
{
    // Our copy of the image ends with this call. If it lived on, the algorithm's IGetImageData
    // would have to duplicate the pixels of every frame.
    showCameraImage(*frame->CameraName(), frame->ImageId(), frame->ToQImage(), frame->CreateTime(),
                    kFrameWindow, QString::fromUtf8(*frame->ImagePath()));
}

void CCoreCtrl::drawShape(int type, const void* data, int size, CWqCameraImage* frame)
{
    const WindowPointer window = findWindow(*frame->CameraName(), kFrameWindow);
    if (window && window->drawShape(type, data, size, frame))
        announceUpdate(window.get());
}

void CCoreCtrl::showProcessedImage(QImage& image, CWqCameraImage* frame)
{
    const QByteArray& camera = *frame->CameraName();
    const QString url = QString::fromUtf8(*frame->ImagePath());
    // With window 1 missing or unchanged, the image is drawn into window 0 instead. The host has
    // had it from showCameraImage by then, so just the window update is announced.
    if (showCameraImage(camera, frame->ImageId(), image, frame->CreateTime(), kProcessedWindow,
                        url))
        return;

    const WindowPointer window = findWindow(camera, kFrameWindow);
    if (window && window->drawImage(image, frame->ImageId(), url))
        announceUpdate(window.get());
}

void CCoreCtrl::ISetSharedValue(const QString& key, const QVariant& value)
{
    m_algorithmShared.setValue(key, value);
}

void CCoreCtrl::ISetAlgorithmResult(const QString& key, const QVariant& value)
{
    m_algorithmResult.setValue(key, value);
    sendResults();
}

void CCoreCtrl::addAlgorithmResult(const QString& key, const QVariant& value)
{
    // addValue decides whether the host is told; ISetAlgorithmResult tells it every time.
    if (m_algorithmResult.addValue(key, value))
        sendResults();
}

void CCoreCtrl::sendResults()
{
    // The whole map goes out each time, not just the value that was set.
    if (IGuiCallback* gui = GuiCallback())
        gui->IUpdateAlgorithmResult(m_algorithmResult.IGetResultMap());
}
