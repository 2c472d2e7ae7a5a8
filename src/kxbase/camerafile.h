#pragma once

/// @file
/// The JSON form of camera.json, in both directions.

#include <kx/cameraconfig.h>
#include <kx/windowconfig.h>

#include <QJsonObject>
#include <QList>

/// What a camera.json says. Folders and auto_open are as written there: what the station makes of
/// them is up to the camera module.
struct tagCAMERA_FILE
{
    qint32 nTriggerMode = 0;
    qint32 nTriggerDirection = 0;
    qint32 nFrameRate = 0;
    qint32 nFixedFrames = 0;
    QList<tagCAMERA_CONFIG> cameras; ///< In name order.
    QList<tagWINDOW_CONFIG> windows; ///< In name order.
};

/// Never fails: a value that is missing, or of another JSON type, reads as its key's default.
tagCAMERA_FILE CameraFileFromJson(const QJsonObject& root);

/// The root object for these records. Of the file that it is to replace it keeps "pool" and each
/// camera's "auto_open", for which the records can't speak.
QJsonObject CameraFileToJson(const QList<tagCAMERA_CONFIG>& cameras,
                             const QList<tagWINDOW_CONFIG>& windows,
                             const QJsonObject& replacedFile);

/// Sets the folder in a camera's entry. False, and no change, when that is missing or empty.
bool SetCameraFileFolder(QJsonObject& root, const QString& camera, const QString& folder);
