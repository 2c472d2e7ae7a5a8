#pragma once

#include "abi.h"

#include <QString>

/// One display window: an entry of "windows" in camera.json.
struct tagWINDOW_CONFIG
{
    QString name;              ///< Addresses the record; letter case is ignored.
    QString device;            ///< The name of the camera that it shows.
    quint8 images = 1;         ///< Frames per composite, stacked from the top. 0 counts as 1.
    quint8 buffers = 2;        ///< 2: the host sees only finished composites. 1: it sees them grow.
    quint8 bitsperpixel = 32;  ///< 8 (gray), 16, 24 or 32.
    quint8 index = 0;          ///< 0: the camera's frames. 1: the images that algorithms show.
    qint32 buffer_w = 0;       ///< The composite's width. Wider frames are scaled down to it.
    qint32 buffer_h = 0;       ///< The composite's height.
    qint32 mirror = 0;         ///< Bit 0 mirrors horizontally, bit 1 vertically.
    bool cache_origin = false; ///< Keep a copy of the newest frame as it came from the camera.
    bool rgb_swapped = false;  ///< Swap red and blue of the frames painted.
};

static_assert(sizeof(tagWINDOW_CONFIG) == 40);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, name, 0);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, device, 8);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, images, 16);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, buffers, 17);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, bitsperpixel, 18);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, index, 19);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, buffer_w, 20);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, buffer_h, 24);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, mirror, 28);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, cache_origin, 32);
KX_ASSERT_OFFSET(tagWINDOW_CONFIG, rgb_swapped, 33);
