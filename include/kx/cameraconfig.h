#pragma once

#include "abi.h"
#include "enums.h"

#include <QString>
#include <QStringList>

/// One camera: an entry of "devices" in camera.json. The host works on copies. A camera plug-in is
/// handed the library's own record, which it only reads (see ICameraObject::m_pConfig).
///
/// Fields without a comment mean nothing to the library; they are there for the plug-in.
struct tagCAMERA_CONFIG
{
    qint32 id = 0;                         ///< Passed to IGuiCallback::IGetVariantById.
    emKxDeviceType type = emDeviceUnknown; ///< Selects the camera plug-in.
    quint8 save = 0;                       ///< Exactly 1: every frame is written to a file.
    quint8 loop = 0;
    quint8 reserved[2] = {0, 0};
    QString showname; ///< The name for the operator.
    QString name;     ///< The name by which the camera is addressed.
    qint32 width = 0;
    qint32 height = 0; ///< Above 0: the rows of an assembled line-scan image.
    qint32 zoom = 0;
    emImageFormat format = emImageFormatNone;
    QString folder;          ///< Where frames are saved, separator included. It is not created.
    QString save_img_suffix; ///< Ends a saved frame's name and so chooses its file format.
    qint32 algorithm = 0;    ///< The algorithm id: selects the option store. 0: default plug-in.
    QString rely_on_camera;  ///< The source of a virtual camera.
    qint32 exposure = 0;
    qint32 board_type = 0;
    qint32 board_num = 0;
    qint32 gain = 0;
    QString algorithm_dll; ///< The key of the algorithm plug-in (see algorithm.h).
    QString board_name;
    QString board_config_file;
    quint8 discard = 0;                 ///< Not 0: every frame is dropped. Never saved.
    QStringList* pSharedList = nullptr; ///< One list that all plug-ins share; it has no lock.
    bool savefile_rgb_swapped = false;  ///< Red and blue are swapped in saved frames.
    QString mac_address;
    bool auto_open = true; ///< ICoreCtrl::IInitialize opens and links the camera.
    QString camera_file;
    bool auto_push = true;
    emDeviceState state = emDeviceStateUninitialized; ///< Written by the library alone.
};

static_assert(sizeof(tagCAMERA_CONFIG) == 176);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, id, 0);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, type, 4);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, save, 8);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, loop, 9);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, reserved, 10);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, showname, 16);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, name, 24);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, width, 32);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, height, 36);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, zoom, 40);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, format, 44);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, folder, 48);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, save_img_suffix, 56);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, algorithm, 64);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, rely_on_camera, 72);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, exposure, 80);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, board_type, 84);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, board_num, 88);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, gain, 92);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, algorithm_dll, 96);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, board_name, 104);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, board_config_file, 112);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, discard, 120);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, pSharedList, 128);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, savefile_rgb_swapped, 136);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, mac_address, 144);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, auto_open, 152);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, camera_file, 160);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, auto_push, 168);
KX_ASSERT_OFFSET(tagCAMERA_CONFIG, state, 172);
