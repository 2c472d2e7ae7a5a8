#pragma once

#include "abi.h"

#include <QStringList>

/// The host's directories, as NUL-terminated UTF-8. The host owns the block and keeps it alive and
/// unchanged until Lib_CoreCtrl_Free has returned.
///
/// The library joins these strings and file names with nothing in between, so end each with a
/// separator. A backslash serves as one on Linux too.
struct tagHOST_PATHS
{
    /// The entries of szSubPath that the library reads.
    enum SubPath {
        kConfigSubPath = 0,   ///< corectrl.json, camera.json, communicate.json, algorithm options.
        kSettingsSubPath = 2, ///< The host's own settings file.
    };

    char szAppDir[260];       ///< The application; also the second place to find an algorithm.
    char szDbDir[260];        ///< Holds algorithm.db.
    char szPluginDir[260];    ///< Holds the camera, algorithm and IO plug-ins.
    char szSubPath[32][64];   ///< Sub-directories of szAppDir.
    QStringList* pUsbHidDirs; ///< Searched in order for the "usbhid" library. May be null.
};

static_assert(sizeof(tagHOST_PATHS) == 2840);
KX_ASSERT_OFFSET(tagHOST_PATHS, szAppDir, 0);
KX_ASSERT_OFFSET(tagHOST_PATHS, szDbDir, 260);
KX_ASSERT_OFFSET(tagHOST_PATHS, szPluginDir, 520);
KX_ASSERT_OFFSET(tagHOST_PATHS, szSubPath, 780);
KX_ASSERT_OFFSET(tagHOST_PATHS, pUsbHidDirs, 2832);
