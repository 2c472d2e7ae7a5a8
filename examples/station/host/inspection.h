#pragma once

#include "monitor.h"
#include "stationdirectory.h"

/// One run of the station, on the main thread. Whatever stops it throws a StationError.
class Inspection
{
public:
    /// Starts acquisition, and gives the cameras a limit of that many frames.
    Inspection(ICoreCtrl& core, Monitor& monitor, const StationDirectory& directory, int frames);

    /// Waits for the controller to announce a part, triggers the cameras and waits for the
    /// verdicts.
    void inspectNextPart();

    /// Prints what was found beside what was planted.
    /// @return whether they agree.
    bool printSummary() const;

    /// Writes each window's composite as a PNG, and says where.
    void saveWindows() const;

private:
    void requireRunning(const tagCAMERA_CONFIG& camera) const;

    ICoreCtrl& m_core;
    Monitor& m_monitor;
    const StationDirectory& m_directory;
    QStringList m_cameras; ///< Those that are enabled.
    int m_parts = 0;
    int m_plantedDefects = 0;
    int m_defectiveParts = 0;
};
