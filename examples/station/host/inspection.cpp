/*
 * Runs the station from one thread and checks it: the defects planted in each part are added up
 * here and held against what the Monitor tallies from the library's threads. Construction starts
 * the cameras, each inspectNextPart takes one part and blocks until its verdicts are in, and
 * printSummary then compares the totals. The waits all go through Monitor::waitFor.
 */
#include "inspection.h"

#include "../parts.h"
#include "stationerror.h"

#include <cstdio>

namespace {

constexpr int kHostTriggerMode = 1;

} // namespace

Inspection::Inspection(ICoreCtrl& core, Monitor& monitor, const StationDirectory& directory,
                       int frames)
    : m_core(core), m_monitor(monitor), m_directory(directory)
{
    // Once frames flow, the monitor's options() and reject pulses go through this pointer, which
    // is null until now.
    m_monitor.attach(&m_core);
    m_core.IInitialize(&m_monitor);
    // The rate is also the frame limit. Left at 0, it would pause each camera after one frame.
    m_core.ISetTriggerMode(kHostTriggerMode, frames);

    for (const QString& name : m_core.IGetCameraNamesById()) {
        tagCAMERA_CONFIG camera;
        if (m_core.IGetCameraConfig(name, &camera) && camera.auto_open) {
            requireRunning(camera);
            m_cameras.append(name);
        }
    }
    if (m_cameras.isEmpty())
        throw StationError{"No camera of camera.json is among app.json's \"enable_cameras\""};
}

void Inspection::requireRunning(const tagCAMERA_CONFIG& camera) const
{
    if (camera.state == emDeviceStateRunning)
        return;
    // One plug-in serves ten types: 120 and 121 both give kxCam_120d. If it loads, the more
    // general message below is thrown.
    const QString plugin = QString("kxCam_%1d").arg(camera.type / 10 * 10);
    RequireExport(m_directory.pluginDirectory() + plugin, "Camera_Create");
    throw StationError{"The camera " + camera.name + " won't run: see its entry in camera.json"};
}

void Inspection::inspectNextPart()
{
    // Only a trigger after this point counts, so one that came while the last part was in work
    // isn't taken for the new one.
    const int announced = m_monitor.tally().triggers;
    if (!m_monitor.waitFor([&](const Tally& tally) { return tally.triggers > announced; }))
        throw StationError{"The controller announces no part: see its entry in communicate.json"};

    m_core.ITriggerCameras(0);
    // Part numbers start at 1, as in the cameras, which count their own pictures. One trigger more
    // or less would set the two apart.
    const int defects = static_cast<int>(PlantedDefects(++m_parts).size());
    m_plantedDefects += defects;
    m_defectiveParts += defects > 0 ? 1 : 0;

    for (const QString& name : qAsConst(m_cameras)) {
        if (!m_monitor.waitFor([&](const Tally& t) { return t.cameras[name].frames >= m_parts; }))
            throw StationError{"No verdict came for a frame of the camera " + name};
    }
}

bool Inspection::printSummary() const
{
    // The board's counter is read only twice a second.
    m_monitor.waitFor([](const Tally& tally) { return tally.pulsesCounted >= tally.pulsesSent; });
    // A wait that timed out throws nothing here: the missing pulses show in the comparison.
    const Tally tally = m_monitor.tally();
    // A frame gets one pulse however many defects it has, so 5 defective parts before 2 cameras
    // make 10.
    const int pulsesDue = m_defectiveParts * m_cameras.size();
    bool agree = tally.pulsesCounted == pulsesDue;

    std::printf("\n%-20s %7s %14s %8s\n", "Camera", "Frames", "Defects found", "planted");
    const QMap<QString, QString> showNames = m_core.IGetShowNames();
    for (const QString& name : m_cameras) {
        const Tally::Camera camera = tally.cameras[name];
        const QString label = showNames[name].isEmpty() ? name : showNames[name];
        std::printf("%-20s %7d %14d %8d\n", qPrintable(label), camera.frames, camera.defects,
                    m_plantedDefects);
        agree = agree && camera.frames == m_parts && camera.defects == m_plantedDefects;
    }
    std::printf("\nMeter at the last line-scan image: %llu mm\n", tally.meter);
    std::printf("Reject pulses at the IO board: %d of %d\n\n", tally.pulsesCounted, pulsesDue);
    return agree;
}

void Inspection::saveWindows() const
{
    const Tally tally = m_monitor.tally();
    for (const QString& key : tally.windowKeys) {
        const QString path = m_directory.outputDirectory() + key + ".png";
        if (!m_core.IGetWindowImage(key, nullptr, nullptr).save(path))
            throw StationError{"Can't write " + path};
        std::printf("Wrote %s\n", qPrintable(path));
    }
}
