#include "kxcorectrl/shape.h"

#include <kx/imageobject.h>

#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb kPenColour = qRgb(200, 10, 10);
constexpr int kPenWidth = 2;

/// The bounds of a rectangle, circle or ellipse in frame pixels; empty when data is too short.
QRectF readBounds(int type, const void* data, size_t size)
{
    std::array<double, 4> values = {};
    const size_t count = type == emShapeCircle ? 3 : 4;
    if (size >= count * sizeof(double))
        std::memcpy(values.data(), data, count * sizeof(double));
    return {values[0], values[1], values[2], values[count - 1]};
}

QPolygon readPoints(const void* data, size_t size)
{
    std::array<qint32, 2> xy = {};
    QPolygon points;
    for (size_t offset = 0; offset + sizeof(xy) <= size; offset += sizeof(xy)) {
        std::memcpy(xy.data(), static_cast<const char*>(data) + offset, sizeof(xy));
        points.append(QPoint(xy[0], xy[1]));
    }
    return points;
}

QRectF stretched(const QRectF& bounds, QSizeF from, QSizeF to)
{
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    return {bounds.x() * sx, bounds.y() * sy, bounds.width() * sx, bounds.height() * sy};
}

} // namespace

bool PaintShape(QImage& band, QSize frameSize, int type, const void* data, int size)
{
    QPainter painter(&band);
    painter.setPen(QPen(QColor(kPenColour), kPenWidth));

    if (type == emShapePolyline) {
        const QPolygon points = readPoints(data, size);
        if (points.size() < 2)
            return false;
        painter.drawPolyline(points);
        return true;
    }
    if (type != emShapeRectangle && type != emShapeCircle && type != emShapeEllipse)
        return false;

    const QRectF bounds = stretched(readBounds(type, data, size), frameSize, band.size());
    // Each is the sum of two of the four values, so these two speak for all.
    if (!std::isfinite(bounds.right()) || !std::isfinite(bounds.bottom()))
        return false;
    if (type == emShapeRectangle)
        painter.drawRect(bounds);
    else
        painter.drawEllipse(bounds);
    return true;
}
