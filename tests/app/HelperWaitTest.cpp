/*
 * Runs the Helper wait functions on a simulated frame loop and checks the frame and phase in which
 * each action fires. Every test gets a scene object carrying Core, which the waits need in order
 * to start. Mark builds actions that append their label and current frame to a shared list, so one
 * comparison shows order, timing and missing calls together. Further tests cover how a name
 * replaces, stops or frees a wait, and how persistent waits differ from the rest. The last test
 * checks the WaitForFrames instruction directly and inside a coroutine.
 */
#include "rules/HelperWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CoreBase.h"
#include "app/WaitForFrames.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "support/FrameDriver.h"

namespace
{
class HelperWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = Engine::SceneObject::Create("Core");
        root->AddComponent<Core>();
    }

    // The frame an action ran in, and "end" when it ran in the end-of-frame phase.
    EmptyHandler Mark(const std::string& label)
    {
        // The label is copied into the action, but the frame number is read when the action runs,
        // so the entry shows the firing time and not the time of the request.
        return [this, label]
        {
            std::string at = label + "@" + std::to_string(Engine::Time::FrameCount());
            if (Engine::FrameLoop::CurrentPhase() == Engine::FrameLoop::Phase::EndOfFrame)
                at += "end";
            fired.push_back(at);
        };
    }

    TestSupport::FrameDriver driver;
    // Not owned by the fixture; one test destroys the object through the engine to see what
    // happens to its waits.
    Engine::SceneObject* root = nullptr;
    std::vector<std::string> fired;
};

using Fired = std::vector<std::string>;

TEST_F(HelperWaitTest, FrameWaitsFireInTheirFrame)
{
    // A wait of 0 frames runs its action inside the call, so its name is already free when the
    // call returns.
    Helper::WaitFrame(0, Mark("zero"), "zero");
    EXPECT_EQ(fired, Fired{"zero@0"});
    EXPECT_FALSE(Helper::IsWaitRoutine("zero"));

    Helper::Wait1Frame(Mark("one"), "one");
    Helper::WaitFrame(3, Mark("three"));
    EXPECT_TRUE(Helper::IsWaitRoutine("one"));
    // Runs frames 0 to 3, one more than the longest wait needs, so an action firing twice would
    // show up.
    driver.RunFrames(4);
    // Started before frame 0 ran: n frames later is the routine phase of frame n - 1.
    EXPECT_EQ(fired, (Fired{"zero@0", "one@0", "three@2"}));
    EXPECT_FALSE(Helper::IsWaitRoutine("one"));
}

// Runs a piece of test code once from within Update, so that waits can be started in the middle of
// a frame instead of before the first one.
class Starter : public Engine::Behaviour
{
public:
    std::function<void()> onUpdate;

protected:
    void Update() override
    {
        // The handler is emptied before it is called, so later frames do not start the waits
        // again.
        if (onUpdate)
            std::exchange(onUpdate, nullptr)();
    }
};

TEST_F(HelperWaitTest, EndOfFrameWaitOfOneFiresAtTheEndOfTheStartingFrame)
{
    auto* starter = root->AddComponent<Starter>();
    // The wait of 0 is requested last yet fires first, since it runs inside the call and so still
    // in Update, without the "end" mark. A wait of 1 ends with frame 0 and a wait of 2 with frame
    // 1.
    starter->onUpdate = [this]
    {
        Helper::WaitEndOfFrame(1, Mark("end1"));
        Helper::WaitEndOfFrame(2, Mark("end2"));
        Helper::WaitEndOfFrame(0, Mark("end0"));
    };
    driver.RunFrames(3);
    // Started in the Update of frame 0.
    EXPECT_EQ(fired, (Fired{"end0@0", "end1@0end", "end2@1end"}));
}

TEST_F(HelperWaitTest, ASecondWaitUnderTheSameNameReplacesTheFirst)
{
    Helper::Wait(1, Mark("first"), "debounce");
    driver.RunFor(0.5, 0.1);
    Helper::Wait(1, Mark("second"), "debounce");
    // Now 1.3 s in: the first wait would have been due at 1.0 s, so an empty list proves that it
    // was replaced.
    driver.RunFor(0.8, 0.1);
    EXPECT_TRUE(fired.empty());
    ASSERT_TRUE(driver.RunUntil([this] { return !fired.empty(); }, 10, 0.1));
    // A further second gives a leftover first wait the chance to fire late.
    driver.RunFor(1, 0.1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].substr(0, 7), "second@");
    // One second after the second call, 1.5 s after the first.
    const int frame = std::stoi(fired[0].substr(7));
    // In steps of 0.1, 1.5 s is fifteen frames counted from 0, which gives frame 14; the range
    // leaves room for float sums that reach the delay one step later.
    EXPECT_GE(frame, 14);
    EXPECT_LE(frame, 15);
}

TEST_F(HelperWaitTest, ConditionWaitsTestWithinTheCallOrFromTheNextFrame)
{
    // The condition is already true at the test made within the call, so the action fires there
    // and the name is not kept.
    Helper::WaitPer1FrameFor([] { return true; }, Mark("now"), "now");
    EXPECT_EQ(fired, Fired{"now@0"});
    EXPECT_FALSE(Helper::IsWaitRoutine("now"));

    // The engine's wait-until asks from the next frame on, even when already true.
    Helper::WaitUntil([] { return true; }, Mark("until"), "until");
    EXPECT_EQ(fired.size(), 1u);

    int tests = 0;
    Helper::WaitPerFrameFor(
        3, [&tests] { return ++tests == 3; }, Mark("every3"));
    EXPECT_EQ(tests, 1);
    // Delay 0 counts as 1: once a frame, never twice in one.
    int zeroDelayTests = 0;
    Helper::WaitPerFrameFor(
        0, [&zeroDelayTests] { return ++zeroDelayTests == 3; }, Mark("delay0"));
    // The first tests were made within the calls. With a delay of 3 the next ones fall in frames 2
    // and 5; with a delay of 0 they fall in frames 0 and 1.
    driver.RunFrames(7);
    EXPECT_EQ(fired, (Fired{"now@0", "until@0", "delay0@1", "every3@5"}));
    // Both counters stay at 3 although more frames ran: testing ends once the condition holds.
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(zeroDelayTests, 3);
}

TEST_F(HelperWaitTest, SecondsWaitsFollowGameTimeAndRealtimeWaitsDoNot)
{
    // A scale of 0 stops game time, so a second of frames completes the realtime wait and leaves
    // the other untouched until the scale is 1 again.
    Engine::Time::SetTimeScale(0);
    Helper::Wait(0.5f, Mark("game"));
    Helper::WaitRealtime(0.5f, Mark("real"));
    driver.RunFor(1.0, 0.1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].substr(0, 5), "real@");
    Engine::Time::SetTimeScale(1);
    driver.RunFor(0.7, 0.1);
    EXPECT_EQ(fired.size(), 2u);

    // A delay of 0 still waits for the next frame.
    Helper::Wait(0, Mark("zero"));
    EXPECT_EQ(fired.size(), 2u);
    driver.RunFrames(1);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(HelperWaitTest, PerSecondsConditionIsTestedEveryDelay)
{
    int tests = 0;
    Helper::WaitPerSecondsFor(
        0.5f, [&tests] { return ++tests == 3; }, Mark("s"), "s");
    // The first test is made within the call, the others 0.5 s apart: still one at 0.3 s, two at
    // 0.6 s, three at 1.1 s.
    EXPECT_EQ(tests, 1);
    driver.RunFor(0.3, 0.1);
    EXPECT_EQ(tests, 1);
    driver.RunFor(0.3, 0.1);
    EXPECT_EQ(tests, 2);
    driver.RunFor(0.5, 0.1);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(Helper::IsWaitRoutine("s"));

    bool ready = false;
    Helper::WaitPer1SecondsFor([&ready] { return ready; }, Mark("s1"), "s1");
    // Set just after the failed first test, yet noticed only at the next one a full second later:
    // nothing at 0.9 s, fired at 1.1 s.
    ready = true;
    driver.RunFor(0.9, 0.1);
    EXPECT_EQ(fired.size(), 1u);
    driver.RunFor(0.2, 0.1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(HelperWaitTest, StoppedAndClearedWaitsNeverFire)
{
    Helper::Wait1Frame(Mark("stopped"), "stopped");
    Helper::Wait1Frame(Mark("cleared"), "cleared");
    // The last argument marks the wait as persistent, which is why the clearing below leaves it
    // alone.
    Helper::Wait1Frame(Mark("kept"), "kept", true);
    Helper::Wait1Frame(Mark("anonymous"));
    Helper::StopWait("stopped");
    EXPECT_FALSE(Helper::IsWaitRoutine("stopped"));
    Helper::ClearNonPersistentRoutines();
    EXPECT_FALSE(Helper::IsWaitRoutine("cleared"));
    EXPECT_TRUE(Helper::IsWaitRoutine("kept"));
    Helper::StopWait("");
    driver.RunFrames(2);
    // The wait started without a name outlives the clearing too, though it was not marked
    // persistent.
    EXPECT_EQ(fired, (Fired{"kept@0", "anonymous@0"}));
    // Finished already: no effect.
    Helper::StopWait("kept");
}

TEST_F(HelperWaitTest, AnActionCanRearmItsOwnName)
{
    int runs = 0;
    std::function<void()> tick;
    // The action captures itself by reference to start itself again, so it has to outlive the
    // frames run below.
    tick = [&]
    {
        // The name is given up before the action runs; otherwise the wait started here could be
        // mistaken for the finished one or removed with it.
        EXPECT_FALSE(Helper::IsWaitRoutine("timer"));
        if (++runs < 3)
            Helper::Wait1Frame(tick, "timer");
    };
    Helper::Wait1Frame(tick, "timer");
    driver.RunFrames(1);
    EXPECT_TRUE(Helper::IsWaitRoutine("timer"));
    driver.RunFrames(5);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(Helper::IsWaitRoutine("timer"));
}

TEST_F(HelperWaitTest, PersistentWaitsOutliveTheRootAndOthersEndWithIt)
{
    Helper::Wait1Frame(Mark("root"), "root");
    Helper::Wait1Frame(Mark("persistent"), "persistent", true);
    // Takes Core away while both waits are pending, before any frame has run.
    Engine::Object::DestroyImmediate(root);
    // The root's call ended with it and is forgotten.
    EXPECT_FALSE(Helper::IsWaitRoutine("root"));
    driver.RunFrames(2);
    EXPECT_EQ(fired, Fired{"persistent@0"});
    // Without a root nothing starts.
    Helper::WaitFrame(0, Mark("none"), "none");
    // With a root, a wait of 0 would have fired inside the call, so the unchanged count shows that
    // it was refused and not merely delayed.
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(Helper::IsWaitRoutine("none"));
}

// The list is held by reference across the suspension, so it must live until the coroutine has
// finished.
Engine::Routine CountFrames(int32_t frames, std::vector<int64_t>& resumed)
{
    co_await WaitForFrames(frames);
    resumed.push_back(Engine::Time::FrameCount());
}

TEST_F(HelperWaitTest, WaitForFramesResumesThatManyFramesLater)
{
    std::vector<int64_t> resumed;
    auto* core = CoreBase::Instance();
    // Waiting for 0 frames does not suspend past the call: the entry is there before any frame has
    // run.
    core->StartRoutine(CountFrames(0, resumed));
    EXPECT_EQ(resumed, std::vector<int64_t>{0});
    core->StartRoutine(CountFrames(2, resumed));
    driver.RunFrames(3);
    EXPECT_EQ(resumed, (std::vector<int64_t>{0, 1}));
    WaitForFrames instruction(1);
    // Each question uses up one frame of the count; once it is spent the answer stays false.
    EXPECT_TRUE(instruction.KeepWaiting());
    EXPECT_FALSE(instruction.KeepWaiting());
    EXPECT_FALSE(instruction.KeepWaiting());
}
}  // namespace
