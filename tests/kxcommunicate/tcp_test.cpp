/*
 * Connects real sockets on loopback addresses to the three TCP channels: a client that dials, a
 * server that listens, and client sessions that take the server's connections. A session's name is
 * the address of the client it serves, and a client port can narrow that down. TcpStream runs the
 * same tests on a client and on a session, since both queue, send and receive alike once
 * connected; TcpServer covers how connections are handed out, turned away and ended. Unlike on a
 * serial channel, an item's notice here waits for its bytes to leave, not for a reply.
 */
#include "kxcommunicate/commfixture.h"
#include "kxcommunicate/communicate.h"
#include "kxcommunicate/ipv4address.h"
#include "support/fewdescriptors.h"

#include <QPointer>
#include <QTcpSocket>

namespace {

using Peer = std::unique_ptr<TcpPeer>;

class TcpFixture : public CommFixture
{
protected:
    static constexpr char kLocal[] = "127.0.0.1";

    /// Whether bytes get from the peer to the host, and from the host to the peer.
    bool makesRoundTrip(const QString& name, TcpPeer& peer)
    {
        // The trip's number serves as the request's command and as part of the text, so a notice
        // or text from an earlier trip cannot pass for this one. Comparing only the ends allows
        // for earlier traffic.
        const QByteArray text = "trip " + QByteArray::number(++m_trips);
        send(name, m_trips, text);
        return peer.send(text) && hears(doneEvent(m_trips)) && eventually([&] {
                   return host.stream(name).endsWith(text) && peer.received().endsWith(text);
               });
    }

    const LogCapture log;
    const FreePort port;

private:
    int m_trips = 0;
};

/// What a client and a client session have in common. Either has the name kLocal.
class TcpStream : public TcpFixture, public testing::WithParamInterface<emCommType>
{
protected:
    void SetUp() override
    {
        // A client needs a listener to dial, a session needs a server to bring it a connection, so
        // the two start from different entries and from then on behave alike.
        if (isClient())
            start({entry(emCommTcpClient, kLocal, {{"host_port", m_listener.port()}})});
        else
            start({serverEntry("server", port.number()), entry(emCommTcpClientSession, kLocal)});
        connectPeer();
    }

    static bool isClient() { return GetParam() == emCommTcpClient; }

    void connectPeer()
    {
        // A session's peer can connect only once the server listens; before that the attempt would
        // give no peer.
        ASSERT_TRUE(isClient() || reaches("server", emCommStateOpened));
        peer = isClient() ? m_listener.accept() : TcpPeer::connect(port.number());
        ASSERT_TRUE(peer);
        ASSERT_TRUE(reaches(kLocal, emCommStateOpened));
    }

    /// Only for a callback on the communication thread.
    static QTcpSocket* socket()
    {
        return g_pCommunicate->FindComm(kLocal)->findChild<QTcpSocket*>();
    }

    Peer peer;

private:
    const TcpListener m_listener;
};

using TcpClient = TcpFixture;

class TcpServer : public TcpFixture
{
protected:
    /// The server's step comes before those of the client sessions.
    void listen(QJsonArray sessions, const QStringList& disabled = {}, const char* address = kLocal)
    {
        sessions.prepend(serverEntry("server", port.number(), address));
        start(sessions, disabled);
        ASSERT_TRUE(reaches("server", emCommStateOpened));
    }

    bool turnsAway(const char* address, int fromPort = 0)
    {
        // Even an unwanted client gets connected, as the system completes the connection before
        // the server sees it. Being turned away shows in the close that follows. The address is
        // the one that the peer connects from.
        const Peer peer = TcpPeer::connect(port.number(), address, fromPort);
        return peer && eventually([&] { return peer->wasClosed(); });
    }

    bool serves(const char* address, int fromPort = 0)
    {
        // The peer's address is also the name of the session that must serve it. The peer goes
        // when this returns, which sets the session free again.
        const Peer peer = TcpPeer::connect(port.number(), address, fromPort);
        return peer && makesRoundTrip(address, *peer);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, TcpStream, testing::Values(emCommTcpClient, emCommTcpClientSession),
                         [](const auto& row) {
                             return row.param == emCommTcpClient ? "Client" : "Session";
                         });

TEST(IPv4Address, IsFourDecimalFields)
{
    // Leading zeros do not make a field octal: 010 is 10, not 8.
    EXPECT_EQ(ParseIPv4Address("192.168.001.010"), QHostAddress("192.168.1.10"));
    EXPECT_EQ(ParseIPv4Address("255.099.000.255"), QHostAddress("255.99.0.255"));
    // A field is one to three digits with a value up to 255, and nothing may stand before, between
    // or after the four but single dots. So "0001" fails for its length and "256" for its value.
    for (const char* text : {"", "localhost", "192.0.2", "192.0.2.", "192.0.2.1.1", "192.0.2.256",
                             "192,0,2,20", "192.0.2.0001", "192.0.2.+1", " 192.0.2.1",
                             "192.0.2.1\n", "192.0.2.1:80", "192.0.2.0x1", "::1"})
        EXPECT_FALSE(ParseIPv4Address(text)) << text;
}

TEST_P(TcpStream, StaysAsItIsWhenAskedToOpenAgain)
{
    ASSERT_TRUE(makesRoundTrip(kLocal, *peer));
    // For a session the names include the server, which must not drop its connections when asked
    // to open again either.
    for (const QString& name : comm->IGetCommNames())
        comm->IOpenComm(name);
    settle();

    ASSERT_TRUE(makesRoundTrip(kLocal, *peer));
    // Two trips with two events each: the data from the peer and the notice for the item sent. A
    // reconnection would have failed the second trip, as the peer is still the same.
    EXPECT_EQ(host.events.size(), 4);
    EXPECT_EQ(log.count(QtWarningMsg, "") + log.count(QtCriticalMsg, ""), 0);
}

TEST_P(TcpStream, HoldsBackTheNoticeAndTheNextItemForASlowReader)
{
    const QByteArray moreThanTheSystemBuffers(32 * 1024 * 1024, 'x');
    send(kLocal, 1, moreThanTheSystemBuffers);
    // An item without data adds no bytes but still gets its notice, in its turn.
    send(kLocal, 2, {});
    send(kLocal, 3, "end");
    for (int step = 0; step < 4; ++step)
        settle();
    // The peer reads nothing until received() is called below, so the first item cannot be
    // finished and those behind it must wait.
    EXPECT_EQ(host.events.all(), Events());

    ASSERT_TRUE(eventually([&] { return peer->received().endsWith("end"); }));
    // The big item and the three bytes of "end"; nothing is lost or sent twice.
    EXPECT_EQ(peer->received().size(), moreThanTheSystemBuffers.size() + 3);
    ASSERT_TRUE(hears(doneEvent(3)));
    EXPECT_EQ(host.events.all(), (Events{doneEvent(1), doneEvent(2), doneEvent(3)}));
    EXPECT_EQ(config(kLocal).state, emCommStateOpened);
}

TEST_P(TcpStream, SurvivesItsPeerVanishingAndKeepsWhatIsQueuedForTheNext)
{
    // A notice is owed when the peer goes, and must not be given for the next connection.
    send(kLocal, 100, QByteArray(32 * 1024 * 1024, 'x'));
    settle();
    // Makes the close a reset, so that the channel meets an abrupt end with most of its data
    // unsent.
    peer->resetOnClose();
    peer.reset();

    // A client stays closed until asked to dial again, while a session goes back to waiting for
    // the server's next connection.
    const emCommState idle = isClient() ? emCommStateClosed : emCommStateWaiting;
    ASSERT_TRUE(reaches(kLocal, idle));
    send(kLocal, 101, "kept ");
    settle();
    EXPECT_EQ(config(kLocal).state, idle);

    comm->IOpenComm(kLocal);
    // A fatal assertion in a helper leaves only the helper, so this has to stop the test itself.
    ASSERT_NO_FATAL_FAILURE(connectPeer());
    ASSERT_TRUE(makesRoundTrip(kLocal, *peer));
    // The item queued while idle goes out first on the new connection, and nothing of the
    // interrupted one comes before it.
    EXPECT_EQ(peer->received(), "kept trip 1");
    EXPECT_FALSE(host.heard(doneEvent(100)));

    comm->ICloseComm(kLocal);
    EXPECT_TRUE(eventually([&] { return peer->wasClosed(); }));
}

TEST_P(TcpStream, DeliversWhatArrivesWhileTheCallbackRunsTheEventLoop)
{
    host.onEvent = [&](const QByteArray& event) {
        if (event != dataEvent(kLocal, 0, "one"))
            return;
        peer->send(" more");
        // Qt does not emit readyRead again from inside a slot that is handling it, so these bytes
        // arrive without a signal. The channel must look for them itself once the callback has
        // returned.
        EXPECT_TRUE(eventually([] { return socket()->bytesAvailable() > 0; }));
    };
    settle();
    peer->send("one");

    EXPECT_TRUE(eventually([&] { return host.stream(kLocal) == "one more"; }));
    // " more" is five bytes long. Only a session logs them in this way; a client delivers them
    // without that line.
    EXPECT_EQ(log.count(QtDebugMsg, "slotReadyRead\n5 bytes received"), isClient() ? 0 : 1);
}

TEST_P(TcpStream, ClosedInsideACallbackKeepsItsSocketUntilThatHasReturned)
{
    host.onEvent = [&](const QByteArray&) {
        const QPointer<QTcpSocket> held = socket();
        module()->ICloseComm(kLocal);
        // Runs deferred deletions: the socket has to be closed by now, yet still exist, because
        // the code that called back may be using it.
        runEventLoop();
        host.events.add(held && !held->isOpen() ? "closed and kept" : "not so");
    };
    settle();
    peer->send("one");

    ASSERT_TRUE(eventually([&] { return host.events.size() == 2; }));
    EXPECT_EQ(host.events.all().back(), "closed and kept");
}

TEST_F(TcpClient, ClosedInsideACallbackKeepsTheNextItemForTheNextConnection)
{
    host.onEvent = [&](const QByteArray& event) {
        if (event == doneEvent(1))
            closeInsideCallback("client");
    };
    const TcpListener listener;
    // Disabled until both items are queued, so that the second is ready to go when the notice of
    // the first closes the channel.
    start({entry(emCommTcpClient, "client", {{"host_port", listener.port()}})}, {"client"});
    send("client", 1, "first");
    send("client", 2, "kept");
    enableAndOpen("client");
    const Peer first = listener.accept();
    ASSERT_TRUE(hears(doneEvent(1)));
    settle();

    comm->IOpenComm("client");
    const Peer second = listener.accept();
    // Exactly "kept": the first item was finished and must not be sent again.
    EXPECT_TRUE(second && eventually([&] { return second->received() == "kept"; }));
}

TEST_F(TcpClient, DialsItsAddressAsDecimalAndSaysWhenTheHostCloses)
{
    const TcpListener listener("127.0.0.10");
    start({entry(emCommTcpClient, "client",
                 {{"host_address", "127.000.000.010"}, {"host_port", listener.port()}})});
    Peer peer = listener.accept();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(makesRoundTrip("client", *peer));

    peer.reset();
    ASSERT_TRUE(reaches("client", emCommStateClosed));
    EXPECT_EQ(log.count(QtCriticalMsg, "SOCKET ERROR - Remote host closed"), 1);
}

TEST_F(TcpClient, SaysWhyItCannotConnect)
{
    // A host name instead of an address, a port above 65535, and a port where nobody listens: the
    // first two fail before dialling, the last by the system's answer.
    start({entry(emCommTcpClient, "address", {{"host_address", "localhost"}}),
           entry(emCommTcpClient, "port", {{"host_port", 70000}}),
           entry(emCommTcpClient, "refused", {{"host_port", port.number()}})});

    for (const char* text :
         {"slotDoOpenComm\nInvalid host IP address - localhost",
          "slotDoOpenComm\nInvalid host port - 70000",
          "slotErrorHandler\nCCommTcpClient : SOCKET ERROR - Connection refused"})
        EXPECT_TRUE(eventually([&] { return log.count(QtWarningMsg, text) == 1; })) << text;
    for (const QString& name : comm->IGetCommNames())
        EXPECT_EQ(config(name).state, emCommStateClosed);
}

TEST_F(TcpServer, SaysWhyItCannotListen)
{
    const TcpListener occupant("127.0.0.10");
    // 1024 and 65536 lie just outside the ports that a server accepts. "busy" is valid but
    // occupied, and clashes only if its address is read as 127.0.0.10.
    start({serverEntry("address", port.number(), "localhost"), serverEntry("low", 1024),
           serverEntry("high", 65536), serverEntry("busy", occupant.port(), "127.000.000.010")});
    settle();

    EXPECT_EQ(log.count(QtWarningMsg, "slotDoOpenComm\nInvalid host IP address - localhost"), 1);
    EXPECT_EQ(log.count(QtCriticalMsg, "slotDoOpenComm\nInvalid listening port : "), 2);
    EXPECT_EQ(log.count(QtCriticalMsg, "slotDoOpenComm\nCould not start server. Error: "), 1);
    // Settings that can never work disable the server, whereas an occupied port, which may become
    // free, leaves it waiting.
    for (const char* name : {"address", "low", "high"})
        EXPECT_EQ(config(name).state, emCommStateDisabled) << name;
    EXPECT_EQ(config("busy").state, emCommStateWaiting);
}

TEST_F(TcpServer, ServesOnlyAClientThatASessionIsWaitingFor)
{
    // On "*", Qt gives an IPv4 peer's address in its IPv6 form.
    const FreePort clientPort;
    // The first session takes any port of its client, the second only one, and the third is
    // disabled.
    listen({entry(emCommTcpClientSession, "127.0.0.2"),
            entry(emCommTcpClientSession, "127.0.0.3", {{"client_port", clientPort.number()}}),
            entry(emCommTcpClientSession, "127.0.0.4")},
           {"127.0.0.4"}, "*");

    // Stays connected throughout, so the next client from the same address finds its session
    // taken, and the last trip shows that turning others away did not disturb this one.
    const Peer first = TcpPeer::connect(port.number(), "127.0.0.2");
    EXPECT_TRUE(turnsAway("127.0.0.2"));
    EXPECT_TRUE(turnsAway("127.0.0.3"));
    EXPECT_TRUE(serves("127.0.0.3", clientPort.number()));
    EXPECT_TRUE(turnsAway("127.0.0.5"));
    EXPECT_TRUE(makesRoundTrip("127.0.0.2", *first));

    // A client session arms only from the closed state.
    comm->ISetCommEnabled("127.0.0.4", true);
    comm->IOpenComm("127.0.0.4");
    EXPECT_TRUE(turnsAway("127.0.0.4"));
    // Enabling and opening have left the session unarmed. The close takes it to the closed state,
    // from which it starts waiting by itself.
    comm->ICloseComm("127.0.0.4");
    ASSERT_TRUE(reaches("127.0.0.4", emCommStateWaiting));
    EXPECT_TRUE(serves("127.0.0.4"));
}

TEST_F(TcpServer, DeliversWhatClientsSentBeforeTheirTurnEvenIfTheyHaveLeft)
{
    listen({entry(emCommTcpClientSession, kLocal)});

    // One connection is taken in a tick, so these keep the next ones waiting.
    for (int stranger = 0; stranger < 5; ++stranger)
        TcpPeer::connect(port.number(), "127.0.0.5");
    for (const char* text : {"one ", "two ", "three "})
        TcpPeer::connect(port.number())->send(text);
    const Peer staying = TcpPeer::connect(port.number());
    staying->send("four");

    EXPECT_TRUE(eventually([&] { return host.stream(kLocal) == "one two three four"; }));
    EXPECT_TRUE(makesRoundTrip(kLocal, *staying));
}

TEST_F(TcpServer, ServesAClientThatComesStraightBackWhileTicksOverrun)
{
    // All within one long tick, so that the server steps before the first close has been seen.
    Peer peer;
    // Runs on the communication thread during the USB exchange, so the old connection's data and
    // end and the new connection all lie ready before the channels step again.
    usb.answer = [&](const QByteArray& packet) {
        peer->send(" one");
        peer.reset();
        peer = TcpPeer::connect(port.number());
        peer->send(" two");
        // Outlasts the tick, so that the next one is due at once.
        QThread::msleep(12);
        return packet;
    };
    installUsb();
    listen({entry(emCommTcpClientSession, kLocal), entry(emCommUsbPort, "usb")});
    peer = TcpPeer::connect(port.number());
    ASSERT_TRUE(makesRoundTrip(kLocal, *peer));

    send("usb", 'A');
    EXPECT_TRUE(eventually([&] { return host.stream(kLocal) == "trip 1 one two"; }));
    // The answer function refers to the local peer, so the library must stop before that goes out
    // of scope.
    Lib_Communicate_Free();
}

TEST_F(TcpServer, EndsItsClientsConnectionsWhenClosedOrDeleted)
{
    listen({entry(emCommTcpClientSession, kLocal)});
    // The close has to come first: it leaves a server that the second round can open again, the
    // deletion does not.
    for (const auto end : {&ICommunicate::ICloseComm, &ICommunicate::IDeleteComm}) {
        comm->IOpenComm("server");
        ASSERT_TRUE(reaches("server", emCommStateOpened));
        const Peer peer = TcpPeer::connect(port.number());
        ASSERT_TRUE(makesRoundTrip(kLocal, *peer));

        (comm->*end)("server");
        EXPECT_TRUE(eventually([&] { return peer->wasClosed(); }));
        // The sessions belong to channels of their own and outlive the server; they go back to
        // waiting.
        EXPECT_TRUE(reaches(kLocal, emCommStateWaiting));
        EXPECT_FALSE(TcpPeer::connect(port.number()));
    }
}

TEST_F(TcpServer, ReopenedWhileItHoldsAConnectionDropsThatToo)
{
    // The USB channel makes one exchange in a tick, and so times the close.
    Peer held;
    usb.answer = [&](const QByteArray& packet) {
        // The connection is made in the tick of 'A'. 'B' only lets a tick pass, in which the
        // server can take the connection while the session is still busy with the other client. In
        // the tick of 'C' the server closes and opens again without a step between.
        if (packet[7] == 'A') {
            held = TcpPeer::connect(port.number());
            send("usb", 'B');
            send("usb", 'C');
        } else if (packet[7] == 'C') {
            module()->ICloseComm("server");
            module()->IOpenComm("server");
        }
        return packet;
    };
    installUsb();
    listen({entry(emCommTcpClientSession, kLocal), entry(emCommUsbPort, "usb")});
    const Peer served = TcpPeer::connect(port.number());
    ASSERT_TRUE(makesRoundTrip(kLocal, *served));

    send("usb", 'A');
    ASSERT_TRUE(hears(doneEvent('C', padded({}))));
    settle();
    EXPECT_TRUE(eventually([&] { return held->wasClosed(); }));
    // The session can serve a new client only if the close has ended its old connection too.
    EXPECT_TRUE(serves(kLocal));
}

TEST_F(TcpServer, AcceptsAgainAfterAnAcceptHasFailed)
{
    // A USB channel without a device counts the ticks. Nothing new may happen during the shortage:
    // UndefinedBehaviorSanitizer needs descriptors whenever it first meets a type.
    const auto letTicksGoBy = [&] {
        // The missing device is tried once a tick, so four more attempts are four ticks.
        const int last = usb.openAttempts + 4;
        EXPECT_TRUE(eventually([&] { return usb.openAttempts >= last; }));
    };
    usb.handle = 0;
    installUsb();
    listen({entry(emCommTcpClientSession, kLocal), entry(emCommUsbPort, "usb")});
    letTicksGoBy();

    Peer peer;
    {
        // Leaves one descriptor, which the peer's own socket takes. The system still completes the
        // connection, but the server gets no descriptor to accept it with.
        const FewDescriptors onlyForThePeer(FewDescriptors::kOne);
        peer = TcpPeer::connect(port.number());
        letTicksGoBy();
        EXPECT_EQ(config(kLocal).state, emCommStateWaiting);
    }
    // The same connection has been waiting in the system's queue, and must be served now that
    // descriptors are free again.
    EXPECT_TRUE(peer && makesRoundTrip(kLocal, *peer));
}

TEST_F(TcpServer, TakesNoOtherChannelForASessionOnItsRecordsWord)
{
    listen({entry(emCommSerialPort, kLocal)});
    tagCOMM_CONFIG retyped = config(kLocal);
    // Only the record changes its type; the channel of that name is still a serial one. The server
    // must go by the channel itself, or it would hand the connection to an object that cannot take
    // it.
    retyped.type = emCommTcpClientSession;
    comm->ISetCommConfig(kLocal, &retyped, false);
    settle();
    EXPECT_TRUE(turnsAway(kLocal));
}
