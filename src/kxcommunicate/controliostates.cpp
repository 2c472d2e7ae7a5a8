#include "kxcommunicate/controliostates.h"

#include "kxbase/logging.h"
#include "kxcommunicate/globalcommunicate.h"

#include <limits>

namespace {

constexpr int kCreateArgument = 1;
constexpr int kOutputCount = 32;
constexpr int kInputIntervalMs = 500;
constexpr unsigned long kPassSleepMs = 50;
constexpr qint64 kEndOfTime = std::numeric_limits<qint64>::max();

bool TestBit(quint32 word, bool state, int index)
{
    return ((word >> index & 1U) != 0) == state;
}

void SetBit(quint32* word, bool state, int index)
{
    const quint32 bit = 1U << index;
    *word = state ? *word | bit : *word & ~bit;
}

} // namespace

CControlIoStates::CControlIoStates(const QString& pluginDir)
    : m_loadIoCtrl(pluginDir), m_pIoCtrl(m_loadIoCtrl.Create(kCreateArgument))
{
    m_clock.start();
}

CControlIoStates::~CControlIoStates()
{
    Stop();
    if (m_pIoCtrl)
        m_loadIoCtrl.Delete(m_pIoCtrl);
}

void CControlIoStates::Begin()
{
    if (m_pIoCtrl)
        Start(kLoopMode);
}

void CControlIoStates::Append(const tagKX_IO_OUT_CONTROL& request)
{
    if (!m_pIoCtrl)
        return;
    qCDebug(lcComm, "#####append io.#####");
    m_listIoOut.Append(request);
}

int CControlIoStates::loop()
{
    if (m_bOpened || openDevice()) {
        pollInputs();

        // Read after the poll, or the time that the host takes over a change would shorten a pulse.
        const qint64 now = m_clock.elapsed();
        applyRequests(now);
        switchBack(now);
    }
    msleep(kPassSleepMs);
    return 1;
}

int CControlIoStates::uninit()
{
    if (m_bOpened) {
        // Leave nothing energised that was to go off: the next start adopts the outputs it finds.
        applyRequests(m_clock.elapsed());
        switchBack(kEndOfTime);
        m_pIoCtrl->IClose();
    }
    return 1;
}

bool CControlIoStates::openDevice()
{
    m_bOpened = m_pIoCtrl->IOpen() == 0;
    if (m_bOpened) {
        m_pIoCtrl->IReadInputs(&m_inputs);
        m_pIoCtrl->IReadOutputs(&m_outputs);
    }
    return m_bOpened;
}

void CControlIoStates::pollInputs()
{
    const qint64 now = m_clock.elapsed();
    if (now < m_nextInputTime)
        return;
    m_nextInputTime = now + kInputIntervalMs;

    quint32 inputs = m_inputs;
    m_pIoCtrl->IReadInputs(&inputs);
    if (inputs != m_inputs)
        g_pGlobalCommunicate->m_pCommCallback->IIoInputChanged(m_inputs, inputs);
    m_inputs = inputs;
}

void CControlIoStates::applyRequests(qint64 now)
{
    // Only those that wait now: a host that keeps adding more must not hold up the switch-backs.
    for (int waiting = m_listIoOut.Size(); waiting > 0; --waiting) {
        const tagKX_IO_OUT_CONTROL request = m_listIoOut.TakeFirst({});
        if (request.index >= kOutputCount)
            continue;

        const bool state = request.state != 0;
        if (!TestBit(m_outputs, state, request.index))
            writeOutput(request.index, state);
        if (request.hold != 0)
            m_mapRevert.insert(request.index, {now + request.hold, !state});
    }
}

void CControlIoStates::switchBack(qint64 now)
{
    for (auto entry = m_mapRevert.begin(); entry != m_mapRevert.end();) {
        if (entry->due <= now) {
            writeOutput(entry.key(), entry->state);
            entry = m_mapRevert.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CControlIoStates::writeOutput(int index, bool state)
{
    SetBit(&m_outputs, state, index);
    qCDebug(lcComm, "write io state:%d", static_cast<int>(m_outputs));
    m_pIoCtrl->IWriteOutputs(&m_outputs);
}
