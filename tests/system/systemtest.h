/*
 * Records the library's callbacks as lines of text and runs the library under a fixture, so that
 * tests can wait for exact lines. A test sets its hooks and calls start(), which hands over the
 * host and the engine. process() then pushes a frame and waits for the algorithm lambda to count
 * it. TearDown() frees the station before it checks that buffers and algorithm objects balance.
 */
#pragma once

#include "support/livestation.h"
#include "support/quiethost.h"
#include "support/testing.h"

#include <kx/imagewindow.h>

using Events = std::vector<QString>;

/// The host's engine. The library only passes it on.
class IDetectorEngine
{};

/// A host that notes each call as a line of text, and then lets the test answer it.
class NotingHost : public QuietHost
{
public:
    Recorded<QString> events;

    /// Set these before the library starts. They run on its threads.
    std::function<void(const QString& event)> onEvent;
    std::function<void(CImageWindow& window)> onWindow;
    std::function<void(const QImage& image)> onImage;

    // Matches whole lines only: "trigger" does not count "trigger true".
    int count(const QString& event) const
    {
        const Events all = events.all();
        return static_cast<int>(std::count(all.begin(), all.end(), event));
    }

    [[nodiscard]] bool hears(const QString& event) const
    {
        return eventually([&] { return count(event) > 0; });
    }

private:
    template <typename... Values>
    void note(const Values&... values)
    {
        // QDebug puts a space after each value, so the last one needs trimming; noquote() keeps
        // strings bare. The values 3, "cam" and "ok" after "notice" give "notice 3 cam ok".
        QString text;
        (QDebug(&text).noquote() << ... << values);
        // Added before the hook runs, so onEvent can already find its own event in the list, but
        // hears() may return while onEvent is still running.
        events.add(text.trimmed());
        if (onEvent)
            onEvent(text.trimmed());
    }

    static QString textOf(const QVariantMap& map)
    {
        // QVariantMap iterates in key order, so the text does not depend on insertion order: b=2
        // and a=1 give "a=1 b=2".
        QStringList members;
        for (auto member = map.begin(); member != map.end(); ++member)
            members.append(member.key() + '=' + member.value().toString());
        return members.join(' ');
    }

    static QByteArray hex(const uchar* data, uint length)
    {
        return QByteArray(reinterpret_cast<const char*>(data), length).toHex();
    }

    void IUpdateImageWindow(CImageWindow* window) override
    {
        // The hook comes before the note, so a test that hears the window event knows onWindow has
        // finished.
        if (onWindow)
            onWindow(*window);
        note("window", window->key(), window->maxFrame());
    }

    void INewCameraImage(const QVariantMap& message) override
    {
        // The exact types are checked here because toString() and toUInt() below would quietly
        // convert others.
        EXPECT_EQ(message["camera"].type(), QVariant::ByteArray);
        EXPECT_EQ(message["frame"].type(), QVariant::UInt);
        if (onImage)
            onImage(message["image"].value<QImage>());
        note("image", message["camera"].toString(), message["frame"].toUInt(), "width",
             message["image"].value<QImage>().width());
    }

    void IAddImageWindow(const tagWINDOW_CONFIG* config, const QString& key) override
    {
        note("added", config->name, key);
    }

    void IAlgorithmNotify(int flag, const QString& camera, void* value) override
    {
        // The untyped value is read as text, so it must point to a zero-terminated string.
        note("notice", flag, camera, static_cast<const char*>(value));
    }

    void IAlgorithmNamedData(const QString& name, int value, const QByteArray& data) override
    {
        note("named", name, value, data);
    }

    void IAlgorithmData(int code, const QString& camera, const QByteArray& data) override
    {
        note("data", code, camera, data);
    }

    void IAlgorithmMessage(int flag, const QString& camera, const QVariantMap& map) override
    {
        note("message", flag, camera, textOf(map));
    }

    void IPacketReceived(const char* channel, uint command, const uchar*, uint length) override
    {
        // The command is noted as a character, 65 as "A", whereas IDataReceived notes it as a
        // number.
        note("packet", channel, static_cast<char>(command), length);
    }

    void IDataReceived(const char* channel, uint command, const uchar* data, uint length) override
    {
        note("received", channel, command, hex(data, length));
    }

    void IUpdateAlgorithmResult(const QVariantMap& all) override { note("results", textOf(all)); }
    void ITriggerSignal(bool triggered) override { note("trigger", triggered); }
    void IIoInputChanged(uint before, uint after) override { note("inputs", before, after); }
    // Answers without noting anything, so events never shows this call; id 5 gets "order for 5".
    QVariant IGetVariantById(int id) override { return QString("order for %1").arg(id); }
    int IGetHeartbeatValue() override { return 0x1234; }
};

/// The whole library, with one image thread unless a test says otherwise.
class SystemTest : public testing::Test
{
protected:
    SystemTest()
    {
        station.configureThreads(1);
        // Counts after inspect returns, so process() cannot return before the inspection of its
        // frame is done. The results run 1, 2, 3 and so on.
        station.algorithm.process = [this](IImageObject* image, int, IDetectorEngine* given) {
            EXPECT_EQ(given, &engine);
            if (inspect)
                inspect(*image);
            return ++processed;
        };
    }

    void TearDown() override
    {
        station.free();
        EXPECT_EQ(station.cameras.buffersOut, 0);
        EXPECT_EQ(station.algorithm.deleted, station.algorithm.created);
    }

    /// @return what IInitialize does.
    int start()
    {
        core = station.init(&host);
        return core->IInitialize(&engine);
    }

    /// Pushes a frame and waits until the algorithm has had it.
    void process(const std::string& camera, const TestFrame& frame)
    {
        // Read before the push, or a fast algorithm could count the frame first and leave the wait
        // without an increase to see.
        const int before = processed;
        station.cameras.camera(camera)->pushOnOwnThread(frame);
        ASSERT_TRUE(eventually([&] { return processed > before; }));
    }

    // Members are destroyed in reverse order, so the station goes before the host, engine, hook
    // and counter that it uses.
    NotingHost host;
    IDetectorEngine engine;
    std::function<void(IImageObject& image)> inspect; ///< Runs as the algorithm.
    std::atomic<int> processed{0};
    LiveStation station;
    ICoreCtrl* core = nullptr;
};
