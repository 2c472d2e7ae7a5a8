#include "kxcommunicate/commfixture.h"

using UsbChannel = CommFixture;

TEST_F(UsbChannel, TellsEachSenderWhatBecameOfItsExchange)
{
    usb.answer = [](const QByteArray& packet) {
        switch (packet[7]) {
        case 'G': // Garbage.
            return QByteArray(24, 'x');
        case 'O': // Another command.
            return controllerPacket('Z');
        case 'S': // Short.
            return packet.left(23);
        default:
            return packet;
        }
    };
    installUsb();
    start({entry(emCommUsbPort, "usb")});
    for (const char cmd : {'A', 'G', 'O', 'S', 'B'})
        send("usb", cmd, "data");

    ASSERT_TRUE(hears(doneEvent('B', padded("data"))));
    EXPECT_EQ(host.events.all(), (Events{doneEvent('A', padded("data")), doneEvent('G'),
                                         doneEvent('S'), doneEvent('B', padded("data"))}));
    EXPECT_EQ(usb.packets.size(), 5);
    EXPECT_EQ(usb.closes, 1);
    EXPECT_EQ(usb.openAttempts, 2);
}

TEST_F(UsbChannel, PollsThoughDisabledAndKeepsItsTriggerCountWhileTheDeviceIsAway)
{
    // The count is 5; then the device fails to answer; when it is back the count is 0.
    usb.answer = [this, triggerPolls = 0](const QByteArray& packet) mutable {
        if (packet[7] != 'D')
            return controllerPacket('E', "meter");
        if (++triggerPolls != 2)
            return controllerPacket('D', triggerCount(triggerPolls == 1 ? 5 : 0));
        usb.handle = ~quintptr(0);
        return QByteArray();
    };
    installUsb();
    const QJsonObject settings = {{"trigger_interval", 200},
                                  {"meterdecode_interval", 50},
                                  {"usb_pid", 0x11234},
                                  {"usb_vid", 0x5678}};
    start({entry(emCommUsbPort, "usb", settings)}, {"usb"});
    ASSERT_TRUE(eventually([&] { return usb.openAttempts > 2; }));
    EXPECT_EQ(config("usb").state, emCommStateClosed);
    EXPECT_EQ(usb.productId, 0x1234);
    EXPECT_EQ(usb.vendorId, 0x5678);

    usb.handle = 0;
    settle();
    EXPECT_EQ(config("usb").state, emCommStateClosed);

    usb.handle = UsbHidScript::kHandle;
    EXPECT_TRUE(hears(kTriggerEvent));
    EXPECT_TRUE(hears(packetEvent("usb", 'E', padded("meter"))));
    EXPECT_EQ(config("usb").state, emCommStateOpened);
}

TEST_F(UsbChannel, IgnoresACloseButLetsGoOfItsDeviceWhenDeleted)
{
    installUsb();
    start({entry(emCommUsbPort, "usb")});
    ASSERT_TRUE(reaches("usb", emCommStateOpened));
    comm->ICloseComm("usb");
    settle();
    EXPECT_EQ(usb.closes, 0);

    comm->IDeleteComm("usb");
    ASSERT_TRUE(eventually([&] { return usb.closes == 1; }));
    settle();
    EXPECT_EQ(usb.openAttempts, 1);
}

TEST_F(UsbChannel, DeletedInsideAnotherChannelsCallbackGetsNoFurtherStep)
{
    usb.handle = 0; // Each step is an attempt to open.
    installUsb();
    std::atomic<int> stepsWhenDeleted{0};
    host.onEvent = [&](const QByteArray&) {
        module()->IDeleteComm("usb");
        closeInsideCallback("client"); // Requests are carried out in order.
        const int steps = usb.openAttempts;
        runEventLoop();
        stepsWhenDeleted = steps;
    };
    // Ticks go on inside the callback for received bytes. That for sent ones is itself in a tick,
    // which has yet to reach the USB channel.
    for (const bool received : {true, false}) {
        stepsWhenDeleted = 0;
        const TcpListener listener;
        start({entry(emCommTcpClient, "client", {{"host_port", listener.port()}}),
               entry(emCommUsbPort, "usb")});
        const auto peer = listener.accept();
        settle();
        if (received)
            peer->send("bytes");
        else
            send("client", 1, "bytes");

        ASSERT_TRUE(eventually([&] { return stepsWhenDeleted > 0; }));
        settle();
        EXPECT_EQ(usb.openAttempts, stepsWhenDeleted) << received;
        Lib_Communicate_Free();
    }
}

TEST_F(UsbChannel, IsNotMadeWithoutAWholeLibrary)
{
    station.installPlugin("testtarsel", "incomplete/usbhid");
    installUsb();
    QStringList incompleteFirst = {station.path("incomplete/"), station.path("plugins/")};
    QStringList missingFirst = {station.path("missing/"), station.path("plugins/")};

    const std::pair<QStringList*, QStringList> cases[] = {
        {nullptr, {}}, {&incompleteFirst, {}}, {&missingFirst, {"usb"}}};
    for (const auto& [directories, channels] : cases) {
        station.hostPaths()->pUsbHidDirs = directories;
        start({entry(emCommUsbPort, "usb")});
        settle();
        EXPECT_EQ(comm->IGetCommNames(), channels);
        EXPECT_EQ(Lib_Communicate_AllConfigs().size(), 1);
        Lib_Communicate_Free();
    }
}
