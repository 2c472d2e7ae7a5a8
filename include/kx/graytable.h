#pragma once

#include <QRgb>
#include <QVector>

/// The colour table of every 8-bit image that the library hands out: entry i is the opaque gray i.
inline const QVector<QRgb>& GrayTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> grays(256);
        for (int i = 0; i < grays.size(); ++i)
            grays[i] = qRgb(i, i, i);
        return grays;
    }();
    return table;
}
