// Where the channels meet the host, the cameras and the algorithms.

#include "system/systemtest.h"

#include "support/ptycontroller.h"
#include "support/tcppeer.h"

using Channels = SystemTest;

// The reply's last three 16-bit words are 0001, 0002 and f003. The expected meter value
// 0xf003'0002'0001 holds them with the first word lowest.
TEST_F(Channels, AMeterReplyOnASerialLineStampsALineScanImage)
{
    const PtyController controller([](const QByteArray& poll) {
        return poll[7] == 'E' ? controllerPacket('E', QByteArray::fromHex("ffffffff00010002f003"))
                              : QByteArray();
    });
    const QString port = controller.path();
    station.configureChannels(R"({"name": ")" + port.toUtf8() + R"(", "meterdecode_interval": 10,
                                  "heart_beat_interval": 1})");
    station.configureCameras(R"("Line": {"type": 141, "height": 4})");
    inspect = [](IImageObject& image) { EXPECT_EQ(image.IGetMeterValue(), 0xf003'0002'0001U); };
    start();

    // The meter reply must have come in before the lines are pushed, or the image could be made
    // without it.
    ASSERT_TRUE(host.hears("packet " + port + " E 16"));
    // Two frames of 2 lines each add up to the configured height of 4.
    station.cameras.camera("Line")->push(TestFrame::gray(5, 2, TestFrame::kLineScan));
    process("Line", TestFrame::gray(5, 2, TestFrame::kLineScan));

    controller.send(controllerPacket('D', QByteArray::fromHex("0000000000000005"))
                    + controllerPacket('D'));
    EXPECT_TRUE(host.hears("trigger true"));
    EXPECT_TRUE(eventually([&] {
        const auto packets = controller.packets.all();
        return std::any_of(packets.begin(), packets.end(), [](const QByteArray& packet) {
            // In the packet that is looked for, 0x43 is the letter 'C', at the same offset 7 where
            // the poll's letter is tested above.
            return packet.mid(7, 5) == QByteArray::fromHex("4300001234");
        });
    }));
    // The controller is a local and is destroyed before the fixture, so the library has to let go
    // of its port first.
    station.free();
}

TEST_F(Channels, AnAlgorithmSendsToAPeerWhoseAnswerReachesTheHost)
{
    const TcpListener server;
    station.configureCameras(R"("Top": {"type": 140})");
    inspect = [](IImageObject& image) {
        // The request picks the channel by its name "plc". The 6 is the length of "reject" without
        // its terminator, so the peer must receive exactly those bytes.
        const tagCOMM_REQUEST request = {"plc"};
        image.ISendFrame(&request, "reject", 6);
    };
    start();

    tagCOMM_CONFIG channel = {emCommTcpClient, 1, "plc"};
    channel.host_port = server.port();
    ASSERT_TRUE(core->ISetCommConfig("plc", &channel, true));
    // Setting the channel with true makes the client connect by itself, so the server only has to
    // wait for it.
    const auto peer = server.accept();
    ASSERT_TRUE(peer);
    process("Top", TestFrame::gray(4, 4));
    EXPECT_TRUE(eventually([&] { return peer->received() == "reject"; }));

    peer->send("A");
    // The host notes the payload in hexadecimal: "A" is the byte 0x41.
    EXPECT_TRUE(host.hears("received plc 0 41"));
    EXPECT_TRUE(core->IDeleteComm("plc"));
    EXPECT_TRUE(eventually([&] { return peer->wasClosed(); }));
}
