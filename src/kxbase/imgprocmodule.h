#pragma once

/// @file
/// Where core control and the image-processing module meet.

#include <kx/algorithm.h>
#include <kx/algorithmoption.h>
#include <kx/hostpaths.h>

/// Runs the algorithm plug-ins and keeps their options.
class IImgProc
{
public:
    virtual ~IImgProc() = default;

    /// Runs the frame through the calling thread's own algorithm object, and then saves the options
    /// if any has changed. The image threads call it, all at once.
    /// @return the algorithm's result; 0 when there is none or it threw.
    virtual int IImageProcess(IImageObject* image, IDetectorEngine* engine) = 0;

    /// The id's option store, made on first use and owned by the module. Any thread may call it.
    virtual IAlgorithmOption* IGetAlgorithmOption(int algorithmId) = 0;
};

/// What it points to must outlive the module.
struct tagIMGPROC_INI_SETTING
{
    tagHOST_PATHS* pHostPaths = nullptr;
};

/// Makes the manager and loads the default plug-in, unless that has been done.
/// Null for a null record or null paths.
IImgProc* Lib_ImgProc_Init(const tagIMGPROC_INI_SETTING* setting);

/// Waits for the frames being processed, then deletes the algorithms, the option stores and the
/// manager, if there is one.
void Lib_ImgProc_Free();
