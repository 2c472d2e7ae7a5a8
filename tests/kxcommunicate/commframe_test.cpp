#include "kxcommunicate/commframe.h"

#include "kxcommunicate/commfixture.h"

#include <random>

namespace {

/// The receiving half of a channel, fed by hand.
struct Receiver
{
    void feed(const QByteArray& bytes)
    {
        held += bytes;
        const auto* begin = reinterpret_cast<const uchar*>(held.constData());
        int position = 0;
        while (const auto frame = FindCommFrame(begin, held.size(), position)) {
            if (!HandleCommFrame(*frame, "c", lastTrigger, request, host))
                host.IDataReceived("c", frame->cmd, frame->data, kFrameDataSize);
        }
        held.remove(0, position);
        EXPECT_LT(held.size(), kFrameSize);
    }

    RecordingHost host;
    tagCOMM_SEND request;
    quint16 lastTrigger = 0;
    QByteArray held;
};

} // namespace

TEST(Packets, CarryTheLowByteOfTheCommandAndSixteenBytesOfData)
{
    const std::pair<tagCOMM_SEND, const char*> cases[] = {
        {{'A', {}}, "CA01001414EB 41 41 00000000000000000000000000000000"},
        {{0x1241, "\xFF\xFE"}, "CA01001414EB 3E 41 FFFE0000000000000000000000000000"},
        {{'A', QByteArray(20, 1)}, "CA01001414EB 51 41 01010101010101010101010101010101"},
    };
    for (const auto& [item, hex] : cases) {
        const tagCOMM_FRAME frame = BuildCommFrame(item);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&frame), kFrameSize),
                  QByteArray::fromHex(hex));
    }
}

TEST(Packets, ReportATriggerOnlyWhenItsCountFallsToZero)
{
    Receiver receiver;
    for (const quint16 count : {0, 0, 5, 5, 0x100})
        receiver.feed(controllerPacket('D', triggerCount(count)));
    EXPECT_EQ(receiver.host.events.all(), Events());

    receiver.feed(controllerPacket('D', "extra").repeated(2));
    EXPECT_EQ(receiver.host.events.all(),
              (Events{kTriggerEvent, packetEvent("c", 'D', padded("extra"))}));
}

TEST(Packets, AnswerARequestOnceAndOnlyWithItsWholeCommand)
{
    const QByteArray data = padded("x");
    const struct
    {
        quint32 request;
        char reply;
        Events twoReplies;
    } cases[] = {
        {'A', 'A', {doneEvent('A', data), dataEvent("c", 'A', data)}},
        {0xF0, '\xF0', {doneEvent(0xF0, data), dataEvent("c", 0xF0, data)}},
        {'A', 'B', Events(2, dataEvent("c", 'B', data))},
        {0x100 + 'A', 'A', Events(2, dataEvent("c", 'A', data))},
        {'E', 'E', Events(2, packetEvent("c", 'E', data))},
        {'D', 'D', {}},
        {0, 0, {}},
    };
    for (const auto& each : cases) {
        Receiver receiver;
        receiver.request = {each.request, {}, RecordingHost::complete, &receiver.host};
        receiver.feed(controllerPacket(each.reply, data).repeated(2));
        EXPECT_EQ(receiver.host.events.all(), each.twoReplies) << each.request;
    }
}

TEST(Packets, AreFoundAmidGarbageWhereverTheStreamIsCut)
{
    std::mt19937 random(1);
    QByteArray stream;
    Events expected;
    for (int index = 0; index < 200; ++index) {
        for (auto garbage = random() % 40; garbage > 0; --garbage)
            stream += random() % 3 == 0 ? '\xCA' : static_cast<char>(2 + random() % 254);

        // Sync bytes in the data begin no packet, and length and checksum don't matter.
        const QByteArray data = padded("\xCA\x01" + QByteArray::number(index));
        stream += controllerPacket('E', data).replace(2, 5, "wrong");
        expected.push_back(packetEvent("c", 'E', data));
    }

    for (const int longestPiece : {1, 7, 30, 300, 100'000}) {
        Receiver receiver;
        for (int at = 0, size = 0; at < stream.size(); at += size) {
            size = 1 + static_cast<int>(random() % longestPiece);
            receiver.feed(stream.mid(at, size));
        }
        EXPECT_EQ(receiver.host.events.all(), expected) << longestPiece;
    }
}
