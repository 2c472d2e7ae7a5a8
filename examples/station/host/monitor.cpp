/*
 * Turns the library's callbacks, which arrive on its own threads, into one tally for the main
 * thread. Changes go through update, which holds the mutex and wakes the waiters; tally hands out
 * a copy, and waitFor tests its condition under the same lock.
 */
#include "monitor.h"

namespace {

constexpr quint8 kRejectOutput = 0;
constexpr quint16 kPulseMs = 50;
constexpr std::chrono::seconds kPatience{20};

} // namespace

Tally Monitor::tally() const
{
    const std::lock_guard lock(m_mutex);
    return m_tally;
}

// The condition must look only at the tally it is given: calling tally() from it would lock the
// mutex twice.
bool Monitor::waitFor(const std::function<bool(const Tally&)>& condition) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kPatience, [&] { return condition(m_tally); });
}

void Monitor::update(const std::function<void(Tally&)>& change)
{
    const std::lock_guard lock(m_mutex);
    change(m_tally);
    m_changed.notify_all();
}

IAlgorithmOption* Monitor::options(int algorithmId)
{
    return m_core->IGetAlgorithmOption(algorithmId);
}

void Monitor::IAddImageWindow(const tagWINDOW_CONFIG* /*config*/, const QString& key)
{
    update([&](Tally& tally) { tally.windowKeys.append(key); });
}

void Monitor::ITriggerSignal(bool /*triggered*/)
{
    update([](Tally& tally) { ++tally.triggers; });
}

void Monitor::IAlgorithmMessage(int /*flag*/, const QString& camera, const QVariantMap& map)
{
    if (!map.contains(kDefectsKey))
        return;

    update([&](Tally& tally) {
        const int defects = map[kDefectsKey].toInt();
        ++tally.cameras[camera].frames;
        tally.cameras[camera].defects += defects;
        // Image threads can finish out of order, and a lower reading must not replace a higher
        // one.
        tally.meter = qMax(tally.meter, map[kMeterKey].toULongLong());
        // One pulse for the frame, be it for one defect or three.
        if (defects > 0) {
            pulseRejectOutput();
            ++tally.pulsesSent;
        }
    });
}

/// Called under the lock, so that the requests of two image threads don't interleave.
void Monitor::pulseRejectOutput()
{
    // Off first: the last pulse may still be held, and the two would merge.
    m_core->IWriteIo({kRejectOutput, 0, 0});
    m_core->IWriteIo({kRejectOutput, 1, kPulseMs});
}

void Monitor::IIoInputChanged(uint /*oldInputs*/, uint newInputs)
{
    update([&](Tally& tally) { tally.pulsesCounted = static_cast<int>(newInputs); });
}
