// The library "usbhid", with a simulated line controller in place of a device. Its trigger count
// runs down to 0 as each part arrives, and its meter counts the millimetres that the belt has run.

#include <kx/enums.h>
#include <kx/usbhid.h>

#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// The packet is described in docs/protocol.md.
using Packet = std::array<uchar, 24>;
constexpr int kChecksumByte = 6;
constexpr int kCommandByte = 7;
constexpr int kTriggerWord = 14;
constexpr int kMeterWords = 12;

constexpr int kPollsPerPart = 3;
constexpr int kMillisecondsPerMillimetre = 2;

class Controller
{
public:
    Controller() { m_clock.start(); }

    void receive(const uchar* request)
    {
        m_reply = {};
        std::copy(request, request + kCommandByte + 1, m_reply.begin());

        if (request[kCommandByte] == emCommCmdTrigger) {
            m_countdown = (m_countdown + kPollsPerPart - 1) % kPollsPerPart;
            qToBigEndian<quint16>(m_countdown, &m_reply[kTriggerWord]);
        } else if (request[kCommandByte] == emCommCmdMeterDecode) {
            const qint64 meter = m_clock.elapsed() / kMillisecondsPerMillimetre;
            for (int word = 0; word < 3; ++word)
                qToBigEndian<quint16>(meter >> (16 * word), &m_reply[kMeterWords + 2 * word]);
        }
        m_reply[kChecksumByte] = std::accumulate(m_reply.begin() + kCommandByte, m_reply.end(), 0);
    }

    const Packet& reply() const { return m_reply; }

private:
    QElapsedTimer m_clock;
    int m_countdown = 0;
    Packet m_reply = {};
};

} // namespace

KX_EXPORT void* openHid(quint16 /*productId*/, quint16 /*vendorId*/)
{
    return new Controller;
}

KX_EXPORT void closeHid(void* handle)
{
    delete static_cast<Controller*>(handle);
}

KX_EXPORT int WriteHid(void* handle, uchar* bytes, quint8 length)
{
    if (length != sizeof(Packet))
        return 0;
    static_cast<Controller*>(handle)->receive(bytes);
    return length;
}

KX_EXPORT int ReadHid(void* handle, uchar* buffer, quint8 length)
{
    if (length != sizeof(Packet))
        return 0;
    const Packet& reply = static_cast<Controller*>(handle)->reply();
    std::copy(reply.begin(), reply.end(), buffer);
    return length;
}
