#pragma once

/// @file
/// Memory for camera images. A frame's worth of it, fresh from the system, costs many times more in
/// page faults than the copy that fills it, so the pixels of a finished image serve the next one.

#include <QImage>

/// As the constructor of QImage: the pixels are unset, and it is null when it can't be made. Any
/// thread may call it, and may let go of the image, at any time.
QImage RecycledImage(int width, int height, QImage::Format format);

/// Gives the memory that no image is using back to the system.
void FreeSparePixels();
