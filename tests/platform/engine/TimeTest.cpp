#include <chrono>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/StaticState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SystemClock.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace
{
class TimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
    }
    void TearDown() override { World::DestroyAll(); }

    std::shared_ptr<ManualClock> clock;
};

// What the time values read during Update of each frame.
class TimeProbe : public Behaviour
{
public:
    struct Sample
    {
        int64_t frame;
        double delta;
        double unscaledDelta;
        double time;
        double unscaledTime;
        double realtime;
    };
    std::vector<Sample> samples;

protected:
    void Update() override
    {
        samples.push_back({Time::FrameCount(), Time::DeltaTime(), Time::UnscaledDeltaTime(),
                           Time::TimeSinceStart(), Time::UnscaledTime(), Time::RealtimeSinceStartup()});
    }
};

TEST_F(TimeTest, ValuesAcrossFramesWithTimeScale)
{
    struct FrameStep
    {
        double advance;
        double scaleBefore;
        double delta;
        double time;
        double unscaledTime;
    };
    const std::vector<FrameStep> steps = {
        {0.5, 1, 0.5, 0.5, 0.5},      //
        {0.25, 1, 0.25, 0.75, 0.75},  //
        {0.5, 0, 0, 0.75, 1.25},      // paused game time
        {1.0, 0, 0, 0.75, 2.25},      //
        {0.5, 2, 1.0, 1.75, 2.75},    // double speed
        {0.25, 2, 0.5, 2.25, 3.0},    //
        {0.0, 1, 0, 2.25, 3.0},       // no time passed
    };
    auto* probe = SceneObject::Create("probe")->AddComponent<TimeProbe>();
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        Time::SetTimeScale(steps[i].scaleBefore);
        clock->Advance(steps[i].advance);
        FrameLoop::Step();
        const auto& sample = probe->samples.back();
        EXPECT_EQ(sample.frame, static_cast<int64_t>(i));
        EXPECT_DOUBLE_EQ(sample.unscaledDelta, steps[i].advance);
        EXPECT_DOUBLE_EQ(sample.delta, steps[i].delta);
        EXPECT_DOUBLE_EQ(sample.time, steps[i].time);
        EXPECT_DOUBLE_EQ(sample.unscaledTime, steps[i].unscaledTime);
        EXPECT_DOUBLE_EQ(sample.realtime, steps[i].unscaledTime);
        EXPECT_EQ(Time::FrameCount(), static_cast<int64_t>(i + 1));
    }
}

TEST_F(TimeTest, RealtimeReadsTheClockBetweenFrames)
{
    clock->Advance(1);
    FrameLoop::Step();
    clock->Advance(0.5);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.5);
}

TEST_F(TimeTest, NegativeTimeScaleIsRefused)
{
    TestSupport::LogCapture capture;
    Time::SetTimeScale(2);
    Time::SetTimeScale(-1);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 2);
    EXPECT_TRUE(capture.HasErrors());
}

TEST_F(TimeTest, ANewClockContinuesRealTime)
{
    clock->Advance(2);
    FrameLoop::Step();
    auto later = std::make_shared<ManualClock>();
    later->Advance(100);
    Time::SetClock(later);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2);
    later->Advance(0.5);
    FrameLoop::Step();
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.5);
}

TEST_F(TimeTest, WallTimeFromTheClock)
{
    using namespace std::chrono;
    const sys_seconds start = sys_days(year(2024) / 1 / 1);
    EXPECT_EQ(Time::UtcNow(), start);
    clock->Advance(90);
    EXPECT_EQ(Time::UtcNow(), start + seconds(90));
    clock->SetUtcNow(sys_days(year(2025) / 3 / 30) + hours(23));
    clock->SetUtcOffset(hours(3));
    EXPECT_EQ(Time::UtcOffset(), hours(3));
    EXPECT_EQ(floor<days>(Time::Now()).time_since_epoch(),
              (local_days(year(2025) / 3 / 31)).time_since_epoch());
    EXPECT_EQ(Time::Now().time_since_epoch() - Time::UtcNow().time_since_epoch(), hours(3));
}

TEST_F(TimeTest, ManualClockRefusesToGoBack)
{
    TestSupport::LogCapture capture;
    clock->Advance(1);
    clock->Advance(-0.5);
    EXPECT_DOUBLE_EQ(clock->Seconds(), 1);
    EXPECT_TRUE(capture.HasErrors());
    clock->SleepUntil(0.5);
    EXPECT_DOUBLE_EQ(clock->Seconds(), 1);
    clock->SleepUntil(3);
    EXPECT_DOUBLE_EQ(clock->Seconds(), 3);
}

TEST_F(TimeTest, SystemClockMovesForwardAndResetRestoresIt)
{
    SystemClock system;
    const double first = system.Seconds();
    EXPECT_GE(system.Seconds(), first);
    EXPECT_LT(std::chrono::abs(system.UtcNow() - std::chrono::system_clock::now()), std::chrono::seconds(5));

    Time::SetTimeScale(3);
    Time::SetTargetFrameRate(60);
    clock->Advance(1);
    FrameLoop::Step();
    StaticState::ResetAll();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_NE(dynamic_cast<SystemClock*>(Time::Clock().get()), nullptr);
}

TEST_F(TimeTest, TargetFrameRateSetsTheFrameInterval)
{
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_DOUBLE_EQ(FrameLoop::FrameInterval(), 1.0 / 30);
    Time::SetTargetFrameRate(60);
    EXPECT_DOUBLE_EQ(FrameLoop::FrameInterval(), 1.0 / 60);
    Time::SetTargetFrameRate(0);
    EXPECT_DOUBLE_EQ(FrameLoop::FrameInterval(), 1.0 / 30);
}

class QuitAfter : public Behaviour
{
public:
    explicit QuitAfter(int frames) : _frames(frames) {}
    int updates = 0;

protected:
    void Update() override
    {
        if (++updates == _frames)
            Application::Quit();
    }

private:
    int _frames;
};

TEST_F(TimeTest, RunPacesFramesUntilQuit)
{
    Time::SetTargetFrameRate(20);
    auto* quitter = SceneObject::Create("q")->AddComponent<QuitAfter>(4);
    FrameLoop::Run();
    EXPECT_EQ(quitter->updates, 4);
    EXPECT_EQ(Time::FrameCount(), 4);
    // Three waits of a frame interval: between frames 1-2, 2-3 and 3-4.
    EXPECT_NEAR(clock->Seconds(), 3 * 0.05, 1e-9);
    EXPECT_NEAR(Time::DeltaTime(), 0.05, 1e-9);
}

TEST_F(TimeTest, RunStopsWhenToldTo)
{
    int frames = 0;
    FrameLoop::Run([&] { return frames++ < 3; });
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_FALSE(Application::IsQuitting());
}

class Reentrant : public Behaviour
{
protected:
    void Update() override { FrameLoop::Step(); }
};

TEST_F(TimeTest, StepInsideAFrameIsIgnored)
{
    TestSupport::LogCapture capture;
    SceneObject::Create("r")->AddComponent<Reentrant>();
    FrameLoop::Step();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_TRUE(capture.HasErrors());
    EXPECT_EQ(FrameLoop::CurrentPhase(), FrameLoop::Phase::None);
}
}  // namespace
