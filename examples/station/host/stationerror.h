#pragma once

#include <QString>

/// Why the station can't go on, in words for its user. main prints it.
struct StationError
{
    QString text;
};
