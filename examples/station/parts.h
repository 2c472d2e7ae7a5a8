#pragma once

/// @file
/// The simulated production. Part n always has the same defects, so the cameras can picture them
/// and the host can check the algorithm's count.

#include <QRandomGenerator>
#include <QRectF>

#include <vector>

/// The dark spots on a part, as fractions of the picture. There are up to three, which never touch.
inline std::vector<QRectF> PlantedDefects(unsigned part)
{
    QRandomGenerator random(part);
    std::vector<QRectF> spots;
    for (const double column : {0.14, 0.39, 0.64}) {
        if (random.bounded(5) < 3) {
            spots.push_back({column + random.bounded(0.15), 0.2 + random.bounded(0.4),
                             0.015 + random.bounded(0.05), 0.06 + random.bounded(0.12)});
        }
    }
    return spots;
}
