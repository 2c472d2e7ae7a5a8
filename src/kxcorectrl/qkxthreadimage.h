#pragma once

#include "kxbase/kxthreadbase.h"
#include "kxcorectrl/imageobject.h"

class IDetectorEngine;

/// An image thread: takes frames from the camera pool's queue, shows each and has it processed. A
/// frame that it has taken is finished before it stops.
class QKxThreadImage : public QKxThreadBase
{
public:
    /// Both the owner and the engine are borrowed.
    QKxThreadImage(CCoreCtrl* owner, IDetectorEngine* engine, QObject* parent);
    ~QKxThreadImage() override;

private:
    bool loop() override;

    static CWqCameraImage* pop();
    void show(CWqCameraImage* frame);
    void process(CWqCameraImage* frame);

    CCoreCtrl* const m_pCoreCtrl;
    IDetectorEngine* const m_pDetectorEngine;
    CImageObject m_imageObject;
};
