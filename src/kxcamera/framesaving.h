#pragma once

/// @file
/// The file of a pushed frame. All of this runs on the pushing thread, for every frame.

#include <kx/cameraobject.h>

#include <QImage>

/// How the rows lie in a camera's buffer.
enum emRowLayout {
    emRowsPadded,     ///< A whole frame: each row takes a multiple of 4 bytes.
    emRowsBackToBack, ///< A line-scan push.
};

/// Folder, camera name, local time, frame number and suffix, with the record's own separators.
QString MakeImageFileName(uint frameId, const tagCAMERA_CONFIG* config);

/// How the bytes of an emImageFormat are labelled in a saved frame.
QImage::Format FrameFormatToQImage(int format);

/// Names the camera's current frame in m_baFileName and, if the record says so, writes it there. A
/// virtual camera is left alone. config is a copy of the camera's record.
/// @return whether a file was written.
bool SaveCameraImage(ICameraObject* camera, const tagCAMERA_CONFIG& config, emRowLayout layout);
