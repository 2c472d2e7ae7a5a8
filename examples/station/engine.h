#pragma once

/// @file
/// What this station's host and its algorithm agree on. The library only passes these along.

#include <kx/algorithmoption.h>

/// The host's side of the agreement.
class IDetectorEngine
{
public:
    virtual ~IDetectorEngine() = default;

    virtual IAlgorithmOption* options(int algorithmId) = 0;
};

/// The keys of the message that the algorithm sends for every frame.
constexpr char kDefectsKey[] = "defects";
constexpr char kMeterKey[] = "meter";
