#pragma once

#include <QImage>

/// Paints an algorithm's emShapeType on the band that shows a frame of the given size. The data is
/// size bytes, of any alignment.
/// @return false, with nothing painted, for an unknown type, a polyline of fewer than two points or
/// a coordinate that is not finite.
bool PaintShape(QImage& band, QSize frameSize, int type, const void* data, int size);
