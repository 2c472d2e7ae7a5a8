#include "kxcamera/camerastation.h"

#include "support/stillcamera.h"

#include <future>

using FrameQueue = CameraStation;
using FrameLimit = CameraStation;

namespace {

TestFrame rows(int count, uchar first = 0)
{
    return TestFrame::gray(5, count, TestFrame::kLineScan, first);
}

} // namespace

TEST_F(FrameQueue, HandsWholeFramesOverInOrderAndCopiesOnlyThoseWithoutACleanup)
{
    start(R"("A": {"type": 140, "id": 7})");
    pool->ISetMeterValue(99, 0);
    const TestFrame wrapped = TestFrame::gray(8, 2, TestFrame::kWrapped);
    const TestFrame copied = TestFrame::gray(8, 2, TestFrame::kCopied, 50);
    EXPECT_EQ(push("A", wrapped), 1);
    EXPECT_EQ(push("A", copied), 1);
    EXPECT_EQ(pool->GetImageCount(), 2);

    CWqCameraImage* first = pool->IPopImage();
    EXPECT_EQ(first->ToQImage().constBits(), wrapped.pixels.data());
    EXPECT_EQ(*first->CameraName(), "A");
    EXPECT_EQ(*first->UserData(), 7);
    EXPECT_EQ(first->MeterValue(), 0U);
    EXPECT_EQ(script.buffersOut, 1);
    pool->IReleaseImage(first);
    EXPECT_EQ(script.buffersOut, 0);

    const Images rest = popAll();
    ASSERT_EQ(rest.size(), 1U);
    EXPECT_EQ(rest[0]->ImageId(), 2U);
    EXPECT_NE(rest[0]->ToQImage().constBits(), copied.pixels.data());
    EXPECT_EQ(bytesOf(rest[0]->ToQImage()), copied.pixels);
}

TEST_F(FrameQueue, AssemblesEachCamerasRowsAndStampsThemWithTheMeter)
{
    start(R"("A": {"type": 140, "height": 7}, "B": {"type": 140})");
    int asked = 0;
    userData = [&](int) { return ++asked; };
    EXPECT_EQ(push("A", rows(3, 0)), 0);
    const TestFrame colour =
        TestFrame::pattern(5, 2, emImageFormatRgb24, 24, TestFrame::kLineScan, 100);
    EXPECT_EQ(push("B", colour), 0);
    EXPECT_TRUE(pool->IPauseCamera("A") && pool->IRunCamera("A"));
    EXPECT_EQ(push("A", rows(3, 15)), 0);
    pool->ISetMeterValue(0x1'0000'0002, 0);
    EXPECT_EQ(push("A", rows(3, 30)), 0);
    EXPECT_EQ(push("A", rows(7, 200)), 0);

    const Images images = popAll();
    ASSERT_EQ(images.size(), 3U);
    EXPECT_EQ(bytesOf(images[0]->ToQImage()), colour.pixels);
    EXPECT_EQ(bytesOf(images[1]->ToQImage()), rows(7, 0).pixels);
    EXPECT_EQ(bytesOf(images[2]->ToQImage()), rows(7, 200).pixels);
    EXPECT_EQ(images[1]->ImageId(), 1U);
    EXPECT_EQ(images[1]->MeterValue(), 0x1'0000'0002U);
    EXPECT_EQ(*images[1]->UserData(), 4);
}

TEST_F(FrameQueue, DropsAHalfBuiltImageAtItsCamerasCloseOrWithRowsThatAreNoPixels)
{
    start(R"("A": {"type": 140, "height": 4})");
    const tagCAMERA_CONFIG config = record("A");
    const std::function<void()> interruptions[] = {
        [&] { pool->IRemoveCamera("A"), pool->ISetCameraConfig("A", &config, true, true); },
        [&] { pool->IDestroyCameras(), pool->ICreateCameras(); },
        [&] { pool->ICloseCamera("A"), pool->IOpenCamera("A", false); },
        [&] { pool->IOpenCamera("A", true); },
        [&] { pool->IOpenCameras(true); },
        [&] { pool->ISetCameraConfig("A", &config, false, true); },
        [&] { push("A", rows(0)); },
    };
    for (const auto& interrupt : interruptions) {
        push("A", rows(2, 100));
        interrupt();
        push("A", rows(4));
        const Images images = popAll();
        ASSERT_EQ(images.size(), 1U);
        EXPECT_EQ(bytesOf(images[0]->ToQImage()), rows(4).pixels);
    }
}

TEST_F(FrameQueue, DropsLineScanRowsButKeepsWholeFramesWhenFull)
{
    start(R"("A": {"type": 140})");
    const LogCapture log;
    for (int i = 0; i < CCameraPool::kQueueLimit + 1; ++i)
        push("A", rows(1));
    EXPECT_EQ(pool->GetImageCount(), 32);
    EXPECT_EQ(push("A", TestFrame::gray(4, 1)), 1);
    EXPECT_EQ(log.count(QtWarningMsg, "Cache OverFlow"), 2);
    EXPECT_EQ(log.count(QtWarningMsg, "Cache OverFlow, Camera Image Count:32"), 2);

    TestFrame unnumbered = rows(1);
    unnumbered.number = 0;
    push("A", unnumbered);
    EXPECT_EQ(script.camera("A")->m_nFrameId, 0U);
    EXPECT_EQ(pool->IPushCameraData(nullptr), 0);
    EXPECT_EQ(popAll().back()->ImageId(), 33U);
}

TEST_F(FrameQueue, GetsNoNumberTwiceFromTheExamplesLineScanCameraAfterDroppingItsRows)
{
    ASSERT_TRUE(QFile::copy(KX_EXAMPLE_CAMERA, station.path("plugins/kxCam_120d.so")));
    start(R"("A": {"type": 121, "width": 8, "height": 30})"); // Three pushes to an image.
    pool->ISetTriggerMode(emTriggerModeHost, 0, 1000);
    const LogCapture log;
    for (int i = 0; i < CCameraPool::kQueueLimit + 2; ++i)
        pool->ITriggerCameras(0);
    ASSERT_TRUE(eventually([&] { return log.count(QtWarningMsg, "Cache OverFlow") == 2 * 3; }));
    EXPECT_EQ(popAll().back()->ImageId(), 32U);

    pool->ITriggerCameras(0);
    ASSERT_TRUE(eventually([&] { return pool->GetImageCount() == 1; }));
    EXPECT_EQ(popAll().back()->ImageId(), 35U);
}

TEST_F(FrameQueue, LeavesTheBufferOfAFrameThatItRefusesToTheCamera)
{
    start(R"("A": {"type": 140})");
    userData = [](int) { return ADD_FAILURE(), QVariant(); };
    EXPECT_EQ(push("A", TestFrame::pattern(4, 1, emImageFormatNone, 8, TestFrame::kWrapped)), 0);

    tagCAMERA_CONFIG config = record("A");
    config.discard = 1;
    pool->IUpdateCameraConfig("A", &config);
    EXPECT_EQ(push("A", TestFrame::gray(4, 1, TestFrame::kWrapped)), 0);
    EXPECT_EQ(push("A", rows(1)), 0);
    EXPECT_EQ(script.camera("A")->m_nFrameId, 1U);

    StillCamera withoutRecord;
    EXPECT_EQ(pool->IPushCameraData(&withoutRecord), 0);
    EXPECT_EQ(pool->IPushCameraData2(&withoutRecord), 0);
    EXPECT_EQ(pool->IPushCameraData2(nullptr), 0);
    EXPECT_EQ(pool->IPopImage(), nullptr);
    EXPECT_EQ(script.buffersOut, 0);
}

TEST_F(FrameQueue, AHostThatThrowsCostsAPushItsRowsButAWholeFrameOnlyItsUserData)
{
    start(R"("A": {"type": 140, "height": 2})");
    const LogCapture log;
    push("A", rows(1, 0));
    const auto answer = std::exchange(userData, [](int) -> QVariant { throw 1; });
    push("A", rows(1, 100));
    EXPECT_EQ(log.count(QtCriticalMsg, "Critical error. CCameraPool::IPushCameraData"), 1);
    EXPECT_EQ(push("A", TestFrame::gray(4, 1, TestFrame::kHandedOver)), 1);
    EXPECT_EQ(log.count(QtCriticalMsg, "Critical error. CCameraPool::IPushCameraData2"), 1);
    userData = answer;
    push("A", rows(1, 5));

    const Images images = popAll();
    ASSERT_EQ(images.size(), 2U);
    EXPECT_FALSE(images[0]->UserData()->isValid());
    EXPECT_EQ(bytesOf(images[1]->ToQImage()), rows(2).pixels);
}

TEST_F(FrameQueue, TakesOnlyWholeFramesWithoutACallback)
{
    setting.pCameraCallback = nullptr;
    start(R"("A": {"type": 140})");
    push("A", rows(1));
    EXPECT_EQ(push("A", TestFrame::gray(4, 1)), 1);
    const Images images = popAll();
    ASSERT_EQ(images.size(), 1U);
    EXPECT_FALSE(images[0]->UserData()->isValid());
}

TEST_F(FrameLimit, PausesTheCameraFromInsideItsPush)
{
    script.obeyFrameLimit = true;
    start(R"("A": {"type": 140, "height": 100})");
    for (TestFrame frame : {TestFrame::gray(4, 1), rows(1)}) {
        pool->ISetTriggerMode(emTriggerModeHost, 0, 2);
        frame.number = 1;
        push("A", frame);
        EXPECT_EQ(state("A"), emDeviceStateRunning);
        frame.number = 2;
        push("A", frame);
        EXPECT_EQ(state("A"), emDeviceStatePaused);
        EXPECT_EQ(script.calls.take(), Calls({"A.IRun", "A.IPause(own push)"}));
    }
}

TEST_F(FrameLimit, ThatIsReachedBeforeTheRunHasReturnedLeavesTheCameraPaused)
{
    script.obeyFrameLimit = true;
    script.onCall = [](TestCamera& camera, const std::string& operation) {
        if (operation == "IRun")
            camera.pushOnOwnThread(TestFrame::gray(4, 1));
    };
    start(R"("A": {"type": 140})");
    EXPECT_EQ(state("A"), emDeviceStatePaused);
}

TEST_F(FrameLimit, WhosePauseIsOvertakenByARunLeavesTheCameraRunning)
{
    script.obeyFrameLimit = true;
    start(R"("A": {"type": 140})");
    script.onCall = [&](TestCamera&, const std::string& operation) {
        if (operation == "IPause(own push)")
            std::async(std::launch::async, [&] { pool->IRunCamera("A"); }).wait();
    };
    push("A", TestFrame::gray(4, 1));
    EXPECT_EQ(state("A"), emDeviceStateRunning);
}
