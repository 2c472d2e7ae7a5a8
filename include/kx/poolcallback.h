#pragma once

class ICameraObject;
struct tagHOST_PATHS;

/// What a camera plug-in hands its frames to. The library owns it; it outlives every camera object.
///
/// Fill the camera's frame members, then push. Different cameras may push at the same time, but one
/// camera pushes from one thread at a time. A push may write the frame to a file, call the host
/// and, at the frame limit, call the camera's own IPause. So hold no lock across it that IPause
/// takes.
///
/// Every push that is dropped because the queue is full, or because the record says discard,
/// decrements m_nFrameId. So that no number is repeated, a camera that pushes an image in pieces
/// must count its images in a member of its own, and write m_nFrameId before each push.
class IPoolCallback
{
public:
    virtual ~IPoolCallback() = default;

    /// Adds the camera's current rows to its line-scan image, which is queued once it has the
    /// record's height (with a height of 0, at once). Call it from the acquisition thread.
    ///
    /// The rows lie back to back in m_pData, without padding, and are copied before the call
    /// returns; m_pfnCleanup is not used. Rows beyond the image's last are dropped: they don't
    /// start the next image. The image has the frame number, format and file name of its first
    /// push. A close drops a half-built image; a pause keeps it. A virtual camera keeps its own
    /// when only its source is reopened, so reopen both.
    ///
    /// While 32 or more images wait, the whole push is dropped. Later rows take the place of the
    /// lost ones, which shifts the camera's images until it is reopened.
    /// @return always 0.
    virtual int IPushCameraData(ICameraObject* camera) = 0;

    /// Queues the camera's current frame as one image, however many already wait. Call it from the
    /// acquisition thread. Each row in m_pData is padded to a multiple of 4 bytes.
    ///
    /// With m_pfnCleanup set the pixels are not copied: keep m_pData valid until that function is
    /// called, which may be on any thread and after Camera_Delete.
    /// @return 1 when the frame was queued; m_pfnCleanup will be called exactly once. 0 when it was
    /// not: the buffer is still yours, and m_pfnCleanup is never called for it.
    virtual int IPushCameraData2(ICameraObject* camera) = 0;

    /// The host's directories. Call it from any thread.
    virtual tagHOST_PATHS* IGetHostPaths() = 0;
};
