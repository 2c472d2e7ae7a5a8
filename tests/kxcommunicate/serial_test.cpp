/*
 * Plays the controller at the far end of a pseudo-terminal and checks how a serial channel sends
 * its queue, pairs replies with requests, polls periodically and finds packets in what it
 * receives. An item is written, then the channel waits for a packet or for its time to run out,
 * tells the host the outcome and goes on to the next. Many tests act from the host's callback, on
 * the communication thread, where the channel may be closed, reopened or deleted under its own
 * feet. Starting it disabled lets a test queue items before the first of them can be sent.
 */
#include "kxcommunicate/commfixture.h"
#include "kxcommunicate/communicate.h"

#include <QPointer>
#include <QSerialPort>

#include <set>

#include <poll.h>
#include <termios.h>

namespace {

class SerialChannel : public CommFixture
{
protected:
    static constexpr char kIgnored = 'I'; ///< The one command that the controller doesn't echo.

    void open(const QJsonObject& settings = {})
    {
        start({entry(emCommSerialPort, name, settings)});
        ASSERT_TRUE(reaches(name, emCommStateOpened));
    }

    /// Starts the channel disabled, beside a USB one without a device, whose attempts count the
    /// ticks. The tick of each event goes into eventTicks.
    void startCountingTicks(int baudRate)
    {
        usb.handle = 0;
        host.onEvent = [this](const QByteArray&) { eventTicks.add(usb.openAttempts); };
        start({entry(emCommSerialPort, name, {{"bound", baudRate}}), entry(emCommUsbPort, "usb")},
              {name});
    }

    // Relies on the controller's echo: the notice for the request carries the reply, which must be
    // the data that was sent.
    bool makesRoundTrip(const QByteArray& data)
    {
        send(name, 'A', data);
        return hears(doneEvent('A', padded(data)));
    }

    /// Only for a callback on the communication thread.
    QSerialPort* port() { return g_pCommunicate->FindComm(name)->findChild<QSerialPort*>(); }

    /// For the callback of an item that is given up, which comes just before the next is written.
    /// Puts a backlog into the port, so that this write must wait, and has the reply lie ready.
    void replyDuringTheNextWrite()
    {
        port()->write(QByteArray(64 * 1024, 0));
        controller.send(controllerPacket(kIgnored, "early"));
        pollfd reply = {port()->handle(), POLLIN, 0};
        // Returns once the reply can be read from the descriptor, without QSerialPort having read
        // it, so the reply is first taken while the next write waits.
        poll(&reply, 1, -1);
    }

    const LogCapture log;
    // Byte 7 of a packet is its command, after six leading bytes and one more;
    // SendsTheThreePeriodicPackets spells out whole packets.
    PtyController controller{
        [](const QByteArray& packet) { return packet[7] == kIgnored ? QByteArray() : packet; }};
    // Must stay below the controller, since members are initialised in the order of their
    // declaration.
    const QString name = controller.path();
    Recorded<int> eventTicks;
};

} // namespace

TEST_F(SerialChannel, SendsWhatWasQueuedInOrderAndTellsEachSenderTheOutcome)
{
    // Disabled at first, so that all three items are in the queue before the port opens and their
    // order is put to the test.
    start({entry(emCommSerialPort, name, {{"bound", 57600}})}, {name});
    send(name, 'A', "one");
    send(name, kIgnored, "two");
    send(name, 0x60, "three");
    enableAndOpen(name);

    ASSERT_TRUE(eventually([&] { return controller.packets.size() == 3; }));
    EXPECT_EQ(controller.packets.all(),
              (Events{controllerPacket('A', "one"), controllerPacket(kIgnored, "two"),
                      controllerPacket(0x60, "three")}));
    ASSERT_TRUE(eventually([&] { return host.events.size() == 3; }));
    EXPECT_EQ(host.events.all(), (Events{doneEvent('A', padded("one")), doneEvent(kIgnored),
                                         doneEvent(0x60, padded("three"))}));
    EXPECT_EQ(config(name).state, emCommStateOpened);
    EXPECT_EQ(log.count(QtWarningMsg, ""), 0);
    EXPECT_EQ(log.count(QtDebugMsg, "Write comm time:"), 3);
    EXPECT_EQ(log.count(QtDebugMsg, "trigger package:"), 1);
}

TEST_F(SerialChannel, GivesEachRequestItsOwnReplyOnASlowWire)
{
    PtyController slow([](const QByteArray& packet) {
        QThread::msleep(80);
        return packet;
    });
    // The wait for a reply grows as the baud rate falls, so 50 baud leaves ample room for the 80
    // ms delay. Giving up too early would hand the first reply to the second request.
    start({entry(emCommSerialPort, slow.path(), {{"bound", 50}})});
    Events expected;
    for (const char* data : {"one", "two", "three"}) {
        send(slow.path(), 'A', data);
        expected.push_back(doneEvent('A', padded(data)));
    }
    ASSERT_TRUE(eventually([&] { return host.events.size() >= 3; }));
    EXPECT_EQ(host.events.all(), expected);
}

TEST_F(SerialChannel, WaitsForAReplyAsLongAsTwoPacketsTakeAndTwoTicksMoreButAtLeastFive)
{
    installUsb();
    // A packet has 24 bytes, so two of them at ten bits a byte make 480 bits. At 2400 baud that is
    // 200 ms, which fits 20 ticks of 10 ms, and two more make 22; at 9600 baud it is 50 ms, so 5 +
    // 2 = 7. The two fast rates come to no more than the minimum of 5.
    const std::pair<int, int> cases[] = {{2400, 22}, {9600, 7}, {19200, 5}, {115200, 5}};
    for (const auto& [baudRate, ticks] : cases) {
        startCountingTicks(baudRate);
        send(name, kIgnored);
        send(name, kIgnored);
        enableAndOpen(name);
        ASSERT_TRUE(eventually([&] { return eventTicks.size() == 2; }));
        const std::vector<int> givenUp = eventTicks.take();
        // The second item is written when the first is given up, so the distance between the two
        // notices is one whole wait, free of the time that opening took.
        EXPECT_EQ(givenUp[1] - givenUp[0], ticks) << baudRate;
        Lib_Communicate_Free();
    }
}

TEST_F(SerialChannel, StopsWaitingForAReplyAtAnyPacket)
{
    installUsb();
    // At 50 baud the wait would last more than nine seconds, so an early notice can only come from
    // the unrelated packet.
    startCountingTicks(50);
    send(name, kIgnored);
    enableAndOpen(name);
    ASSERT_TRUE(eventually([&] { return controller.packets.size() == 1; }));
    controller.send(controllerPacket('U'));

    ASSERT_TRUE(eventually([&] { return eventTicks.size() == 2; }));
    EXPECT_EQ(host.events.all(), (Events{dataEvent(name, 'U', padded({})), doneEvent(kIgnored)}));
    // The packet is reported as data first, and the item's notice, without a reply, follows within
    // the same tick.
    EXPECT_EQ(eventTicks.all()[1], eventTicks.all()[0]); // Before the USB channel's next step.
}

TEST_F(SerialChannel, SendsNoPeriodicPacketWhoseIntervalIs0)
{
    // Six polls take longer than the second after which a heartbeat would go ahead of them.
    open({{"trigger_interval", 200}});
    ASSERT_TRUE(eventually([&] { return controller.packets.size() >= 6; }));
    for (const QByteArray& packet : controller.packets.all())
        EXPECT_EQ(packet[7], 'D');
}

TEST_F(SerialChannel, SendsTheThreePeriodicPackets)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The heartbeat packet carries the low 16 bits of this interval, 0x1388. Its pace does not
    // follow from the value, which in milliseconds would be more than three weeks.
    open({{"heart_beat_interval", 0x7FFF1388},
          {"trigger_interval", 200},
          {"meterdecode_interval", 300}});

    const std::set<QByteArray> expected = {
        QByteArray::fromHex("CA01001414EB 56 43 0000ABCD000000000000000000001388"),
        QByteArray::fromHex("CA01001414EB 45 44 00000000000000010000000000000000"),
        QByteArray::fromHex("CA01001414EB 46 45 00000000000000010000000000000000"),
    };
    Events packets;
    ASSERT_TRUE(eventually([&] {
        packets = controller.packets.all();
        return std::set(packets.begin(), packets.end()).size() == expected.size();
    }));
    EXPECT_EQ(std::set(packets.begin(), packets.end()), expected);

    // Read after the packets were copied and counted from before the start, so it covers at least
    // the time in which they were sent and the bound below cannot be too tight.
    const qint64 elapsed = sinceStart.elapsed();
    EXPECT_GE(elapsed, 1000);
    // At most one packet of a kind for each full interval: after 1200 ms that is 1 + 6 + 4 = 11.
    EXPECT_LE(qint64(packets.size()), elapsed / 1000 + elapsed / 200 + elapsed / 300);
}

TEST_F(SerialChannel, DeliversAllOfABurstThatIsLongerThanItsBuffer)
{
    open();
    QByteArray burst;
    Events expected;
    for (int index = 0; index < 50; ++index) {
        // The noise belongs to no packet and must be skipped without losing the packet behind it.
        burst += "noise" + controllerPacket('U', QByteArray::number(index));
        expected.push_back(dataEvent(name, 'U', padded(QByteArray::number(index))));
    }
    // The count of 1 brings no event by itself. The empty packet after it lets the count fall to
    // 0, which brings the trigger and then the packet's own event.
    controller.send(burst + controllerPacket('D', triggerCount(1)) + controllerPacket('D'));
    expected.insert(expected.end(), {kTriggerEvent, packetEvent(name, 'D', padded({}))});

    ASSERT_TRUE(hears(expected.back()));
    EXPECT_EQ(host.events.all(), expected);
}

TEST_F(SerialChannel, TakesAReplyDuringASlowWriteAndStaysOpenWhenTheWaitRunsOut)
{
    // The first notice prepares an early reply for the second item, the second notice comes during
    // that item's write and stops the output, and "resume" lets it flow again.
    host.onEvent = [&](const QByteArray& event) {
        if (event == doneEvent(kIgnored)) {
            EXPECT_FALSE(port()->waitForReadyRead(1)); // Raises a time-out error.
            replyDuringTheNextWrite();
        } else if (event == doneEvent(kIgnored, padded("early"))) {
            // Suspends the terminal's output, so that the write in progress cannot finish and its
            // wait runs out.
            tcflow(port()->handle(), TCOOFF);
        } else if (event == dataEvent(name, 'U', padded("resume"))) {
            tcflow(port()->handle(), TCOON);
        }
    };
    start({entry(emCommSerialPort, name)}, {name});
    send(name, kIgnored);
    send(name, kIgnored);
    enableAndOpen(name);
    ASSERT_TRUE(eventually([&] { return log.count(QtWarningMsg, "Write Comm Error") == 1; }));
    EXPECT_EQ(host.events.all(),
              (Events{doneEvent(kIgnored), doneEvent(kIgnored, padded("early"))}));

    controller.send(controllerPacket('U', "resume"));
    // The bytes held back are not lost: once the output flows again, the second packet arrives
    // whole.
    ASSERT_TRUE(eventually([&] { return controller.packets.size() == 2; }));
    EXPECT_EQ(config(name).state, emCommStateOpened);
}

TEST_F(SerialChannel, ClosesForAnErrorDuringAWriteOnlyOnceThatHasReturned)
{
    host.onEvent = [&](const QByteArray& event) {
        if (event == doneEvent(kIgnored)) {
            replyDuringTheNextWrite();
        } else {
            // Emitted by hand in the middle of the write that took the early reply. Closing at
            // once would pull the port away from under that write, so it must still be open on the
            // next line.
            emit port()->errorOccurred(QSerialPort::WriteError);
            EXPECT_TRUE(port()->isOpen());
        }
    };
    start({entry(emCommSerialPort, name)}, {name});
    send(name, kIgnored);
    send(name, kIgnored);
    enableAndOpen(name);
    EXPECT_TRUE(reaches(name, emCommStateClosed));
    EXPECT_EQ(log.count(QtWarningMsg, ""), 0);
}

TEST_F(SerialChannel, ClosedInsideACallbackKeepsTheNextItemForTheNextOpen)
{
    host.onEvent = [&](const QByteArray& event) {
        // The notice comes from the step that would go on to the second item. Closing here must
        // end that step, with the item still in the queue for the next open.
        if (event == doneEvent(kIgnored))
            closeInsideCallback(name);
    };
    start({entry(emCommSerialPort, name, {{"bound", 2400}})}, {name});
    send(name, kIgnored);
    send(name, 'A', "kept");
    enableAndOpen(name);
    ASSERT_TRUE(hears(doneEvent(kIgnored)));
    settle();

    comm->IOpenComm(name);
    EXPECT_TRUE(hears(doneEvent('A', padded("kept"))));
}

TEST_F(SerialChannel, ReopenedInsideACallbackGoesOnReceivingEachPacketOnce)
{
    const auto heard = [this](const char* data) { return dataEvent(name, 'U', padded(data)); };
    host.onEvent = [this, heard](const QByteArray& event) {
        if (event != heard("quiet") && event != heard("busy"))
            return;
        // Setting a record that has not changed still makes the channel open anew, here while the
        // packet's callback has yet to return.
        const tagCOMM_CONFIG same = config(name);
        module()->ISetCommConfig(name, &same, false);
        settle();
        if (event == heard("busy")) {
            controller.send(controllerPacket('U', "one") + controllerPacket('U', "two"));
            // Waits inside the callback, so both packets must be delivered in a nested call,
            // before "returned" is recorded for "busy".
            EXPECT_TRUE(hears(heard("two")));
        }
        host.events.add("returned");
    };
    open();
    controller.send(controllerPacket('U', "quiet"));
    ASSERT_TRUE(hears("returned"));
    // The packet with command 0 lies behind "busy" when the channel is reopened, and brings no
    // event in the list below.
    controller.send(controllerPacket('U', "busy") + controllerPacket(0));
    // Six events complete both rounds: "quiet" and its return, then "busy", "one", "two" and the
    // second return. Only then does "after" test what the callback has left behind.
    ASSERT_TRUE(eventually([&] { return host.events.size() >= 6; }));
    controller.send(controllerPacket('U', "after"));

    ASSERT_TRUE(hears(heard("after")));
    EXPECT_EQ(host.events.all(), (Events{heard("quiet"), "returned", heard("busy"), heard("one"),
                                         heard("two"), "returned", heard("after")}));
}

TEST_F(SerialChannel, DeletedInsideACallbackOutlivesItWithItsPort)
{
    QPointer<QSerialPort> held;
    std::atomic<int> finished{0};
    host.onEvent = [&](const QByteArray&) {
        // A QPointer turns null when its object is destroyed, so it shows whether the port
        // outlives the deletion.
        held = port();
        module()->IDeleteComm(name);
        // Gives deferred deletions their chance to run while the callback is still on the stack.
        runEventLoop();
        EXPECT_TRUE(held && held->parent());
        ++finished;
    };
    // One callback comes from the channel's step, the other from inside the port.
    for (const char cmd : {kIgnored, 'A'}) {
        finished = 0;
        open();
        send(name, cmd);
        EXPECT_TRUE(eventually([&] { return finished == 1; }));
        Lib_Communicate_Free();
    }
}

TEST_F(SerialChannel, ClosedWhileTheHostIsAskedForAHeartbeatSendsNone)
{
    // The question to the host comes before the packet is written, so a close during it must keep
    // the packet from going out.
    host.onHeartbeat = [&] { closeInsideCallback(name); };
    start({entry(emCommSerialPort, name, {{"heart_beat_interval", 1}})}, {name});
    enableAndOpen(name);
    ASSERT_TRUE(reaches(name, emCommStateClosed));
    // Leaves time for a heartbeat that was sent after all to arrive.
    settle();
    EXPECT_EQ(controller.packets.size(), 0);
}

TEST_F(SerialChannel, KeepsItsTriggerCountThroughASecondOpenButNotThroughAClose)
{
    const auto sendCount = [&](quint16 count) {
        // The 'E' packet serves as a marker: packets are handled in order, so its event shows that
        // the count before it has been taken in.
        controller.send(controllerPacket('D', triggerCount(count)) + controllerPacket('E'));
        ASSERT_TRUE(hears(packetEvent(name, 'E', padded({}))));
    };
    open();
    sendCount(5);
    host.events.take();
    // The channel is open already, so this must change nothing: the count stays 5, and its fall to
    // 0 is a trigger.
    comm->IOpenComm(name);
    settle();
    sendCount(0);
    EXPECT_EQ(host.events.take().front(), kTriggerEvent);

    sendCount(5);
    host.events.take();
    comm->ICloseComm(name);
    ASSERT_TRUE(reaches(name, emCommStateClosed));
    comm->IOpenComm(name);
    ASSERT_TRUE(reaches(name, emCommStateOpened));
    // After a real close there is no earlier count to fall from, so 0 brings no trigger.
    sendCount(0);
    EXPECT_FALSE(host.heard(kTriggerEvent));
}

TEST_F(SerialChannel, OpensAfreshAfterAResourceError)
{
    host.onEvent = [&](const QByteArray& event) {
        if (event == doneEvent('A', padded("before")))
            emit port()->errorOccurred(QSerialPort::ResourceError);
    };
    open();
    controller.send(controllerPacket('D', triggerCount(5)));
    ASSERT_TRUE(makesRoundTrip("before"));
    settle();
    // The state reads opened after the error as well, so it cannot tell whether the port was
    // opened afresh. The trigger count can.
    EXPECT_EQ(config(name).state, emCommStateOpened);

    // Only a fresh open forgets the count, so that its fall to 0 is no trigger.
    comm->IOpenComm(name);
    settle();
    controller.send(controllerPacket('D', triggerCount(0)));
    ASSERT_TRUE(makesRoundTrip("after"));
    EXPECT_FALSE(host.heard(kTriggerEvent));
}

TEST_F(SerialChannel, SurvivesItsDeviceVanishingAndOpensItWhenItIsBack)
{
    open();
    ASSERT_TRUE(makesRoundTrip("before"));

    controller.unplug();
    send(name, 'B');
    ASSERT_TRUE(reaches(name, emCommStateClosed));
    comm->IOpenComm(name);
    settle();
    // Opening fails while the device is away, and the channel must settle in the closed state,
    // from which the next request can open it.
    EXPECT_EQ(config(name).state, emCommStateClosed);

    controller.plugIn();
    comm->IOpenComm(name);
    EXPECT_TRUE(makesRoundTrip("after"));
}

TEST_F(SerialChannel, StaysClosedWhenThePortRefusesItsSettings)
{
    // The first record has an impossible baud rate. The second names a device that can be opened
    // but is no terminal, so it takes no serial settings.
    start({entry(emCommSerialPort, name, {{"bound", -1}}), entry(emCommSerialPort, "/dev/null")});
    settle();
    EXPECT_EQ(config(name).state, emCommStateClosed);
    EXPECT_EQ(config("/dev/null").state, emCommStateClosed);

    // The failed open has left the terminal exclusive. A real port would forget that at its last
    // close, but the controller holds this one open, so that only root could open it again.
    controller.unplug();
    controller.plugIn();

    tagCOMM_CONFIG corrected = config(name);
    corrected.bound = 9600;
    // No IOpenComm follows: changing the record is enough to have the channel opened with the
    // corrected rate.
    comm->ISetCommConfig(name, &corrected, false);
    EXPECT_TRUE(makesRoundTrip("now"));
}
