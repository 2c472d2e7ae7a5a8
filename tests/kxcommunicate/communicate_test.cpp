/*
 * Drives the communication library as a host does: Lib_Communicate_Init and module() give the
 * manager, its calls change records and channels, and Lib_Communicate_Free ends it. The tests
 * compare the list of records with the channels made from it, replace a channel from within its
 * own callback, pass null pointers, and free the library while callbacks run. A call may return
 * before the communication thread has acted on it, so the tests wait with reaches(), hears(),
 * eventually() or settle() before they look.
 */
#include "kxcommunicate/commfixture.h"

#include "support/process.h"

namespace {

using CommManager = CommFixture;

// Reads the library's own list rather than the manager's names, so that duplicates and records
// without a channel show up too, in list order.
QStringList recordNames()
{
    QStringList names;
    for (const tagCOMM_CONFIG& record : Lib_Communicate_AllConfigs())
        names.append(record.name);
    return names;
}

} // namespace

TEST_F(CommManager, KeepsEveryRecordButMakesChannelsOnlyForThoseThatCanHaveOne)
{
    // The first record of a name decides: "b" becomes a client session, not a serial port, and
    // "odd" gets no channel although a serial record of that name follows the one of type 6. "B"
    // differs from "b" by case alone and is a channel of its own.
    start({entry(emCommTcpClientSession, "b"), entry(emCommType(6), "odd"),
           entry(emCommSerialPort, "b"), entry(emCommSerialPort, "B"),
           entry(emCommSerialPort, "odd")},
          {"B"});
    EXPECT_EQ(comm->IGetCommNames(), QStringList({"B", "b"}));
    EXPECT_EQ(recordNames(), QStringList({"b", "odd", "b", "B", "odd"}));
    EXPECT_TRUE(reaches("b", emCommStateWaiting));
    EXPECT_EQ(config("odd").type, 6);
    EXPECT_EQ(config("odd").state, emCommStateClosed);
    EXPECT_EQ(config("B").state, emCommStateDisabled);

    // Name, then what IOpenComm and ICloseComm must return. A disabled channel refuses to open but
    // takes a close; a record without a channel is answered like an unknown name.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"b", true, true}, {"B", false, true}, {"odd", false, false}, {"nobody", false, false}};
    for (const auto& [name, opens, closes] : cases) {
        EXPECT_EQ(comm->IOpenComm(name), opens) << name;
        EXPECT_EQ(comm->ICloseComm(name), closes) << name;
    }

    // Changes the file under the running library. Asking for the module again must neither make a
    // new manager nor read the records afresh.
    station.writeJson("config/communicate.json", {});
    EXPECT_EQ(module(), comm);
    EXPECT_EQ(recordNames().size(), 5);
    Lib_Communicate_Free();
    EXPECT_EQ(recordNames(), QStringList());
}

TEST_F(CommManager, AddsChangesAndDeletesAChannel)
{
    const FreePort first;
    const FreePort second;
    start();
    tagCOMM_CONFIG server = {emCommTcpServer, 1, "server"};
    server.listen_address = "127.0.0.1";
    server.listen_port = first.number();
    ASSERT_TRUE(comm->ISetCommConfig("", &server, true));
    ASSERT_TRUE(reaches("server", emCommStateOpened));

    server.listen_port = second.number();
    // Adding fails because the record's own name is taken, whatever the first argument says, and
    // the stored port stays as it was.
    EXPECT_FALSE(comm->ISetCommConfig("other", &server, true));
    EXPECT_EQ(config("server").listen_port, first.number());

    EXPECT_TRUE(comm->ISetCommConfig("server", &server, false));
    EXPECT_EQ(config("server").listen_port, second.number());
    // The record shows the new port at once, but the listener moves only when the communication
    // thread gets to it.
    settle();
    EXPECT_FALSE(TcpPeer::connect(first.number()));
    EXPECT_TRUE(TcpPeer::connect(second.number()));

    comm->ISetCommEnabled("server", false);
    settle();
    EXPECT_EQ(config("server").state, emCommStateOpened);

    EXPECT_TRUE(comm->IDeleteComm("server"));
    EXPECT_FALSE(comm->IGetCommConfig("server", &server));
    EXPECT_EQ(comm->IGetCommNames(), QStringList());
    settle();
    EXPECT_FALSE(TcpPeer::connect(second.number()));
}

TEST_F(CommManager, LetsACallbackReplaceTheChannelThatCalledIt)
{
    PtyController controller(PtyController::echo);
    const QString name = controller.path();
    host.onEvent = [&](const QByteArray& event) {
        if (event != packetEvent(name, 'E', padded("replace")))
            return;
        // The record must be copied before the deletion takes it away. The new channel gets the
        // same name while the old one's callback is still running.
        const tagCOMM_CONFIG record = config(name);
        module()->IDeleteComm(name);
        EXPECT_TRUE(module()->ISetCommConfig(name, &record, true));
        send(name, 'A', "successor");
    };
    start({entry(emCommSerialPort, name)});
    ASSERT_TRUE(reaches(name, emCommStateOpened));

    controller.send(controllerPacket('E', "replace") + controllerPacket('E', "rest"));
    EXPECT_TRUE(hears(doneEvent('A', padded("successor"))));
    // The callback refers to locals of this test, so the library must stop before they go out of
    // scope.
    Lib_Communicate_Free();
}

TEST_F(CommManager, SurvivesARecordThatClaimsAnOpenDevice)
{
    start();
    for (const emCommType type :
         {emCommSerialPort, emCommTcpClient, emCommTcpServer, emCommTcpClientSession}) {
        tagCOMM_CONFIG record = {type, 0, QString::number(type)};
        record.state = emCommStateOpened;
        ASSERT_TRUE(comm->ISetCommConfig(record.name, &record, true));
        send(record.name, 'A', "data");
    }
    settle();
    EXPECT_EQ(host.events.all(), Events());
}

TEST_F(CommManager, IgnoresNullPointersAndNegativeLengths)
{
    const tagCOMMUNICATE_INI_SETTING noPaths = {nullptr, &host};
    const tagCOMMUNICATE_INI_SETTING noCallback = {station.hostPaths(), nullptr};
    EXPECT_FALSE(Lib_Communicate_Init(nullptr));
    EXPECT_FALSE(Lib_Communicate_Init(&noPaths));
    EXPECT_FALSE(Lib_Communicate_Init(&noCallback));

    installUsb();
    // The channel's name is empty, so the requests with the name "" reach it, while a null name
    // must not be taken for an empty one.
    start({entry(emCommUsbPort, "")});
    EXPECT_FALSE(comm->IGetCommConfig("", nullptr));
    EXPECT_FALSE(comm->ISetCommConfig("", nullptr, false));

    const tagCOMM_REQUEST nameless = {nullptr, 'N'};
    const tagCOMM_REQUEST request = {"", 'A'};
    comm->ISendFrame(nullptr, "data", 4);
    comm->ISendFrame(&nameless, "data", 4);
    // A negative length and null data both count as no data: each still sends an 'A' packet, with
    // an empty payload.
    comm->ISendFrame(&request, "data", -1);
    comm->ISendFrame(&request, nullptr, 4);
    ASSERT_TRUE(eventually([&] { return usb.packets.size() >= 2; }));
    EXPECT_EQ(usb.packets.all(), Events(2, controllerPacket('A')));
}

TEST_F(CommManager, LeavesNothingOpenSoThatItCanStartAgain)
{
    const PtyController controller;
    const FreePort port;
    installUsb();
    const QJsonArray entries = {entry(emCommSerialPort, controller.path()),
                                entry(emCommUsbPort, "usb"), serverEntry("server", port.number()),
                                entry(emCommTcpClientSession, "127.0.0.1"),
                                entry(emCommTcpClient, "client", {{"host_port", port.number()}})};

    const int descriptors = openDescriptors();
    for (int run = 1; run <= 2; ++run) {
        start(entries);
        for (const QString& name : comm->IGetCommNames())
            ASSERT_TRUE(reaches(name, emCommStateOpened));
        Lib_Communicate_Free();
        EXPECT_EQ(openDescriptors(), descriptors);
        EXPECT_EQ(usb.closes, run);
    }

    // Nor when it is freed before its thread has got going.
    for (int run = 0; run < 20; ++run) {
        start(entries);
        Lib_Communicate_Free();
    }
    EXPECT_EQ(openDescriptors(), descriptors);
}

TEST_F(CommManager, AnswersCallbacksFromBothThreadsWhileItIsBeingFreed)
{
    // Each thread stays in its callback until the shut-down has taken the channels away.
    std::atomic<int> inside{0};
    host.onEvent = [&](const QByteArray& event) {
        // Must come before the counter goes up: the test frees the library once both threads are
        // counted, and module() is not to be called after that.
        ICommunicate* manager = module();
        ++inside;
        EXPECT_TRUE(eventually([&] { return manager->IGetCommNames().isEmpty(); }));
        QThread::msleep(50); // For the shut-down to come to wait for this thread.

        const tagCOMM_CONFIG late = {emCommTcpClientSession, 1, "late"};
        EXPECT_FALSE(manager->ISetCommConfig(late.name, &late, true));
        EXPECT_FALSE(manager->IOpenComm("usb"));
        EXPECT_EQ(recordNames(), QStringList{"usb"});
        send("usb", 'B');
        // Each thread switches an output of its own, 0 or 1, so the final 0b11 shows that both
        // requests were carried out during the shut-down.
        manager->IWriteIo({quint8(event == inputsEvent(0, 1) ? 0 : 1), 1, 0});
    };
    installUsb();
    installIo();
    start({entry(emCommUsbPort, "usb")});
    // The library must have read the inputs as 0 first, or the 1 would be its starting value and
    // no change.
    ASSERT_TRUE(eventually([&] { return io.inputReads > 0; }));
    io.inputs = 1;
    send("usb", 'A');
    EXPECT_TRUE(eventually([&] { return inside == 2; }));

    Lib_Communicate_Free();
    EXPECT_EQ(io.outputs, 0b11U);
}
