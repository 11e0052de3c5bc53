#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/LogCapture.h"

using namespace Engine;
using testing::ElementsAre;

namespace
{
std::vector<std::string> events;

const char* PhaseName(FrameLoop::Phase phase)
{
    switch (phase)
    {
        case FrameLoop::Phase::None:
            return "None";
        case FrameLoop::Phase::Time:
            return "Time";
        case FrameLoop::Phase::Start:
            return "Start";
        case FrameLoop::Phase::Update:
            return "Update";
        case FrameLoop::Phase::Routines:
            return "Routines";
        case FrameLoop::Phase::LateUpdate:
            return "LateUpdate";
        case FrameLoop::Phase::EndOfFrame:
            return "EndOfFrame";
        case FrameLoop::Phase::Destroy:
            return "Destroy";
    }
    return "?";
}

// "label@f<frame>:<phase>", or "label@between" outside a frame.
void Mark(const std::string& label)
{
    if (FrameLoop::CurrentPhase() == FrameLoop::Phase::None)
        events.push_back(label + "@between");
    else
        events.push_back(label + "@f" + std::to_string(Time::FrameCount()) + ":" +
                         PhaseName(FrameLoop::CurrentPhase()));
}

// Records when the routine frame holding it is destroyed.
struct Sentinel
{
    std::string name;
    ~Sentinel() { events.push_back(name + " destroyed"); }
};

class Host : public Behaviour
{
public:
    std::function<void(Host&)> onUpdate;
    std::function<void(Host&)> onLateUpdate;

protected:
    void Update() override
    {
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override
    {
        if (onLateUpdate)
            onLateUpdate(*this);
    }
    void OnDisable() override { events.push_back("host OnDisable"); }
    void OnDestroy() override { events.push_back("host OnDestroy"); }
};

class RoutineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        events.clear();
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
        object = SceneObject::Create("host");
        host = object->AddComponent<Host>();
    }
    void TearDown() override
    {
        World::DestroyAll();
        EXPECT_EQ(RoutineScheduler::ParkedCount(), 0u);
    }

    void Frame(double seconds = 0.1)
    {
        clock->Advance(seconds);
        FrameLoop::Step();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    std::shared_ptr<ManualClock> clock;
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

// --- Where each wait resumes -------------------------------------------------------------

enum class StartAt
{
    BetweenFrames,  // before frame 0
    Update,         // in frame 0's Update
    LateUpdate,     // in frame 0's LateUpdate
};

struct WaitCase
{
    std::string name;
    StartAt startAt;
    Routine (*routine)();
    std::vector<std::string> expected;  // with 0.1 s per frame, 6 frames
};

void PrintTo(const WaitCase& waitCase, std::ostream* os)
{
    *os << waitCase.name;
}

std::vector<WaitCase> WaitCases()
{
    return {
        {"NextFrameBetweenFrames",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await NextFrame();
             Mark("a");
             co_await NextFrame();
             Mark("b");
         },
         {"a@f0:Routines", "b@f1:Routines"}},
        {"NextFrameFromUpdate",
         StartAt::Update,
         []() -> Routine
         {
             co_await NextFrame();
             Mark("a");
         },
         {"a@f1:Routines"}},
        {"EndOfFrameBetweenFrames",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await EndOfFrame();
             Mark("a");
             co_await EndOfFrame();
             Mark("b");
         },
         {"a@f0:EndOfFrame", "b@f1:EndOfFrame"}},
        {"EndOfFrameFromUpdate",
         StartAt::Update,
         []() -> Routine
         {
             co_await EndOfFrame();
             Mark("a");
         },
         {"a@f0:EndOfFrame"}},
        {"EndOfFrameFromLateUpdate",
         StartAt::LateUpdate,
         []() -> Routine
         {
             co_await EndOfFrame();
             Mark("a");
         },
         {"a@f0:EndOfFrame"}},
        {"EndOfFrameThenNextFrame",
         StartAt::Update,
         []() -> Routine
         {
             co_await EndOfFrame();
             co_await NextFrame();
             Mark("a");
         },
         {"a@f1:Routines"}},
        {"ZeroSecondsTakesAFrame",
         StartAt::Update,
         []() -> Routine
         {
             co_await Seconds(0);
             Mark("a");
         },
         {"a@f1:Routines"}},
        {"SecondsBetweenFrames",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await Seconds(0.25);
             Mark("a");
         },
         {"a@f2:Routines"}},
        {"SecondsCountFromTheFrameTime",
         StartAt::Update,
         []() -> Routine
         {
             co_await Seconds(0.25);
             Mark("a");
         },
         {"a@f3:Routines"}},
        {"SecondsExactlyElapsed",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await Seconds(0.3);
             Mark("a");
         },
         {"a@f2:Routines"}},
        {"RealSeconds",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await RealSeconds(0.25);
             Mark("a");
         },
         {"a@f2:Routines"}},
        {"UntilTrueAtOnceDoesNotWait",
         StartAt::Update,
         []() -> Routine
         {
             co_await Until([] { return true; });
             Mark("a");
         },
         {"a@f0:Update"}},
        {"UntilBecomesTrue",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await Until([] { return Time::FrameCount() >= 3; });
             Mark("a");
         },
         {"a@f3:Routines"}},
        {"WhileFalseAtOnceDoesNotWait",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await While([] { return false; });
             Mark("a");
         },
         {"a@between"}},
        {"WhileStopsHolding",
         StartAt::BetweenFrames,
         []() -> Routine
         {
             co_await While([] { return Time::FrameCount() < 2; });
             Mark("a");
         },
         {"a@f2:Routines"}},
    };
}

class RoutineWaits : public RoutineFixture, public testing::WithParamInterface<WaitCase>
{
};

TEST_P(RoutineWaits, ResumeWhereExpected)
{
    const WaitCase& waitCase = GetParam();
    bool started = false;
    auto start = [&](Host& self)
    {
        if (!started)
        {
            started = true;
            self.StartRoutine(waitCase.routine);
        }
    };
    if (waitCase.startAt == StartAt::BetweenFrames)
        start(*host);
    else if (waitCase.startAt == StartAt::Update)
        host->onUpdate = start;
    else
        host->onLateUpdate = start;
    Frames(6);
    EXPECT_THAT(events, testing::ElementsAreArray(waitCase.expected));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaits, testing::ValuesIn(WaitCases()),
                         [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

// --- Inline start, time scale, predicates --------------------------------------------------

TEST_F(RoutineFixture, RunsInlineUpToItsFirstWait)
{
    auto body = []() -> Routine
    {
        Sentinel sentinel{"r"};
        Mark("start");
        co_await NextFrame();
        Mark("end");
    };
    const RoutineHandle handle = host->StartRoutine(body);
    Mark("returned");
    EXPECT_TRUE(host->IsRoutineRunning(handle));
    Frame();
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_THAT(events, ElementsAre("start@between", "returned@between", "end@f0:Routines", "r destroyed"));
}

TEST_F(RoutineFixture, SecondsWaitWhileTimeScaleIsZeroButRealSecondsDoNot)
{
    auto scaled = []() -> Routine
    {
        co_await Seconds(0.15);
        Mark("scaled");
    };
    auto real = []() -> Routine
    {
        co_await RealSeconds(0.15);
        Mark("real");
    };
    Time::SetTimeScale(0);
    host->StartRoutine(scaled);
    host->StartRoutine(real);
    Frames(5);
    EXPECT_THAT(events, ElementsAre("real@f1:Routines"));
    Time::SetTimeScale(2);
    Frame();
    EXPECT_THAT(events, ElementsAre("real@f1:Routines", "scaled@f5:Routines"));
}

TEST_F(RoutineFixture, UntilIsCheckedOnceAFrame)
{
    int calls = 0;
    bool open = false;
    auto body = [&]() -> Routine
    {
        co_await Until(
            [&]
            {
                ++calls;
                return open;
            });
        Mark("open");
    };
    host->StartRoutine(body);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 4);
    open = true;
    Frame();
    EXPECT_EQ(calls, 5);
    EXPECT_THAT(events, ElementsAre("open@f3:Routines"));
}

TEST_F(RoutineFixture, UntilBecomingTrueInTheSameFrameWaitsForTheNextCheck)
{
    bool open = false;
    auto body = [&]() -> Routine
    {
        co_await Until([&] { return open; });
        Mark("open");
    };
    host->onUpdate = [&](Host& self)
    {
        if (Time::FrameCount() == 1)
        {
            self.StartRoutine(body);
            open = true;
        }
    };
    Frames(3);
    EXPECT_THAT(events, ElementsAre("open@f2:Routines"));
}

// --- Child routines ----------------------------------------------------------------------

Routine Child(std::string name, int frames)
{
    Sentinel sentinel{name};
    Mark(name + " start");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    Mark(name + " end");
}

TEST_F(RoutineFixture, ChildCompletingWithoutWaitingResumesTheParentInline)
{
    auto parent = []() -> Routine
    {
        Mark("parent before");
        co_await Engine::Run(Child("child", 0));
        Mark("parent after");
        co_await NextFrame();
        Mark("parent end");
    };
    host->StartRoutine(parent);
    Mark("returned");
    EXPECT_THAT(events, ElementsAre("parent before@between", "child start@between", "child end@between",
                                    "child destroyed", "parent after@between", "returned@between"));
}

TEST_F(RoutineFixture, ParentResumesAsSoonAsTheWaitingChildCompletes)
{
    auto parent = []() -> Routine
    {
        co_await Child("child", 2);
        Mark("parent after");
        co_await Engine::Run(Routine());  // an empty routine is no wait
        Mark("parent end");
    };
    host->StartRoutine(parent);
    Frames(3);
    EXPECT_THAT(events, ElementsAre("child start@between", "child end@f1:Routines", "child destroyed",
                                    "parent after@f1:Routines", "parent end@f1:Routines"));
}

TEST_F(RoutineFixture, NestedChildren)
{
    auto middle = []() -> Routine
    {
        Mark("middle start");
        co_await Child("inner", 1);
        co_await NextFrame();
        Mark("middle end");
    };
    auto parent = [&]() -> Routine
    {
        co_await middle();
        Mark("parent end");
    };
    host->StartRoutine(parent);
    Frames(3);
    EXPECT_THAT(events, ElementsAre("middle start@between", "inner start@between", "inner end@f0:Routines",
                                    "inner destroyed", "middle end@f1:Routines", "parent end@f1:Routines"));
}

TEST_F(RoutineFixture, StoppingTheParentDestroysItsChildren)
{
    auto parent = []() -> Routine
    {
        Sentinel sentinel{"parent"};
        co_await Child("child", 5);
        Mark("parent after");
    };
    const RoutineHandle handle = host->StartRoutine(parent);
    Frame();
    host->StopRoutine(handle);
    EXPECT_THAT(events, ElementsAre("child start@between", "child destroyed", "parent destroyed"));
    Frames(6);
    EXPECT_EQ(events.size(), 3u);
}

// --- Async operations --------------------------------------------------------------------

Routine AwaitOperation(std::shared_ptr<AsyncOperation> operation)
{
    co_await operation;
    Mark("done");
}

TEST_F(RoutineFixture, AsyncOperationDoneBeforeTheWaitDoesNotWait)
{
    auto operation = std::make_shared<AsyncOperation>();
    operation->Complete();
    host->StartRoutine(AwaitOperation(operation));
    host->StartRoutine(AwaitOperation(nullptr));
    EXPECT_THAT(events, ElementsAre("done@between", "done@between"));
}

TEST_F(RoutineFixture, AsyncOperationResumesInTheFirstFrameItIsDone)
{
    // Completed in the frame after the start: resumed in that frame, or after it when the
    // routine phase of that frame is already over.
    struct Completion
    {
        std::string name;
        bool inLateUpdate;
        int64_t resumeFrame;
    };
    for (const Completion& completion : {Completion{"update", false, 1}, Completion{"late update", true, 2}})
    {
        SCOPED_TRACE(completion.name);
        World::DestroyAll();
        events.clear();
        auto* localHost = SceneObject::Create("h")->AddComponent<Host>();
        auto operation = std::make_shared<AsyncOperation>();
        localHost->StartRoutine(AwaitOperation(operation));
        const int64_t first = Time::FrameCount();
        auto complete = [&, first](Host&)
        {
            if (Time::FrameCount() == first + 1)
                operation->Complete();
        };
        (completion.inLateUpdate ? localHost->onLateUpdate : localHost->onUpdate) = complete;
        Frames(4);
        EXPECT_THAT(events,
                    ElementsAre("done@f" + std::to_string(first + completion.resumeFrame) + ":Routines"));
    }
}

TEST_F(RoutineFixture, AsyncOperationCompletedBetweenFrames)
{
    auto operation = std::make_shared<AsyncOperation>();
    host->StartRoutine(AwaitOperation(operation));
    Frames(2);
    EXPECT_TRUE(events.empty());
    operation->Complete();
    Frame();
    EXPECT_THAT(events, ElementsAre("done@f2:Routines"));
}

// --- Stopping ----------------------------------------------------------------------------

Routine Forever(std::string name)
{
    Sentinel sentinel{name};
    while (true)
    {
        co_await NextFrame();
        Mark(name);
    }
}

TEST_F(RoutineFixture, StopByHandleDestroysTheFrameAtOnce)
{
    const RoutineHandle a = host->StartRoutine(Forever("a"));
    const RoutineHandle b = host->StartRoutine(Forever("b"));
    Frame();
    host->StopRoutine(a);
    EXPECT_FALSE(host->IsRoutineRunning(a));
    EXPECT_TRUE(host->IsRoutineRunning(b));
    host->StopRoutine(a);                // already stopped
    host->StopRoutine(RoutineHandle());  // empty
    Frame();
    EXPECT_THAT(events, ElementsAre("a@f0:Routines", "b@f0:Routines", "a destroyed", "b@f1:Routines"));
}

TEST_F(RoutineFixture, HandleOfAnotherHostStopsNothing)
{
    auto* other = SceneObject::Create("other")->AddComponent<Host>();
    const RoutineHandle handle = host->StartRoutine(Forever("a"));
    other->StopRoutine(handle);
    EXPECT_TRUE(host->IsRoutineRunning(handle));
}

struct StopRule
{
    std::string name;
    std::function<void(SceneObject* object, Host* host)> stop;
    std::vector<std::string> expected;
};

void PrintTo(const StopRule& rule, std::ostream* os)
{
    *os << rule.name;
}

class RoutineStops : public RoutineFixture, public testing::WithParamInterface<StopRule>
{
};

TEST_P(RoutineStops, RoutinesDieWithTheirHost)
{
    auto* parent = SceneObject::Create("parent");
    object->SetParent(parent);
    host->StartRoutine(Forever("a"));
    host->StartRoutine(Forever("b"));
    events.clear();
    GetParam().stop(object, host);
    EXPECT_THAT(events, testing::ElementsAreArray(GetParam().expected));
    EXPECT_EQ(RoutineScheduler::ParkedCount(), 0u);
    Frames(2);
    EXPECT_THAT(events, testing::Not(testing::Contains(testing::HasSubstr("@"))));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineStops,
    testing::Values(StopRule{"StopAllRoutines",
                             [](SceneObject*, Host* host) { host->StopAllRoutines(); },
                             {"a destroyed", "b destroyed"}},
                    StopRule{"Disabled",
                             [](SceneObject*, Host* host) { host->SetEnabled(false); },
                             {"host OnDisable", "a destroyed", "b destroyed"}},
                    StopRule{"ObjectDeactivated",
                             [](SceneObject* object, Host*) { object->SetActive(false); },
                             {"host OnDisable", "a destroyed", "b destroyed"}},
                    StopRule{"ParentDeactivated",
                             [](SceneObject* object, Host*) { object->Parent()->SetActive(false); },
                             {"host OnDisable", "a destroyed", "b destroyed"}},
                    StopRule{"DestroyMarksAndStops",
                             [](SceneObject* object, Host*) { Object::Destroy(object); },
                             {"a destroyed", "b destroyed"}},
                    StopRule{"DestroyImmediate",
                             [](SceneObject* object, Host*) { Object::DestroyImmediate(object); },
                             {"host OnDisable", "a destroyed", "b destroyed", "host OnDestroy"}},
                    StopRule{"ParentDestroyed",
                             [](SceneObject* object, Host*) { Object::DestroyImmediate(object->Parent()); },
                             {"host OnDisable", "a destroyed", "b destroyed", "host OnDestroy"}}),
    [](const testing::TestParamInfo<StopRule>& info) { return info.param.name; });

TEST_F(RoutineFixture, StartIsRefusedOnAnInactiveOrDisabledHost)
{
    TestSupport::LogCapture capture;
    object->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Forever("a")));
    object->SetActive(true);
    host->SetEnabled(false);
    EXPECT_FALSE(host->StartRoutine(Forever("b")));
    host->SetEnabled(true);
    Object::Destroy(object);
    EXPECT_FALSE(host->StartRoutine(Forever("c")));
    EXPECT_TRUE(capture.HasErrors());
    // Never started: no body ran, so no sentinel was made.
    EXPECT_THAT(events, ElementsAre("host OnDisable", "host OnDisable"));
}

TEST_F(RoutineFixture, RoutineStoppingItselfInlineNeverResumes)
{
    auto body = [&]() -> Routine
    {
        Sentinel sentinel{"self"};
        host->StopAllRoutines();
        Mark("after stop");
        co_await NextFrame();
        Mark("resumed");
    };
    const RoutineHandle handle = host->StartRoutine(body);
    Mark("returned");
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    Frames(2);
    EXPECT_THAT(events, ElementsAre("after stop@between", "self destroyed", "returned@between"));
}

TEST_F(RoutineFixture, RoutineStoppingItselfByHandleLater)
{
    RoutineHandle self;
    auto body = [&]() -> Routine
    {
        Sentinel sentinel{"self"};
        co_await NextFrame();
        host->StopRoutine(self);
        co_await Engine::Run(Child("child", 1));  // not started: the routine is stopping
        Mark("resumed");
    };
    self = host->StartRoutine(body);
    Frames(2);
    EXPECT_THAT(events, ElementsAre("self destroyed"));
}

TEST_F(RoutineFixture, RoutineStoppingAnotherThatWaitsLaterInThePass)
{
    RoutineHandle victim;
    auto killer = [&]() -> Routine
    {
        co_await NextFrame();
        Mark("killer");
        host->StopRoutine(victim);
    };
    host->StartRoutine(killer);
    victim = host->StartRoutine(Forever("victim"));
    Frames(2);
    EXPECT_THAT(events, ElementsAre("killer@f0:Routines", "victim destroyed"));
}

TEST_F(RoutineFixture, ChildStoppingTheWholeRoutineStopsTheParentToo)
{
    RoutineHandle self;
    auto child = [&]() -> Routine
    {
        co_await NextFrame();
        host->StopRoutine(self);
        Mark("child end");
    };
    auto parent = [&]() -> Routine
    {
        Sentinel sentinel{"parent"};
        co_await child();
        Mark("parent after");
    };
    self = host->StartRoutine(parent);
    Frames(2);
    EXPECT_THAT(events, ElementsAre("child end@f0:Routines", "parent destroyed"));
}

TEST_F(RoutineFixture, PredicateStoppingItsOwnRoutine)
{
    RoutineHandle self;
    auto body = [&]() -> Routine
    {
        Sentinel sentinel{"self"};
        co_await Until(
            [&]
            {
                if (Time::FrameCount() == 1)
                    host->StopRoutine(self);
                return false;
            });
    };
    self = host->StartRoutine(body);
    Frames(3);
    EXPECT_THAT(events, ElementsAre("self destroyed"));
}

TEST_F(RoutineFixture, RoutineDestroyingItsHostImmediately)
{
    auto body = [&]() -> Routine
    {
        Sentinel sentinel{"r"};
        co_await NextFrame();
        Object::DestroyImmediate(host->Owner());
        Mark("after destroy");
        co_await NextFrame();
        Mark("resumed");
    };
    Ref<Host> ref = host;
    host->StartRoutine(body);
    host->StartRoutine(Forever("other"));
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_THAT(events, ElementsAre("host OnDisable", "other destroyed", "host OnDestroy",
                                    "after destroy@f0:Routines", "r destroyed"));
}

TEST_F(RoutineFixture, RoutineDestroyingItsHostInline)
{
    auto body = [&]() -> Routine
    {
        Sentinel sentinel{"r"};
        Object::DestroyImmediate(host->Owner());
        co_await NextFrame();
        Mark("resumed");
    };
    EXPECT_TRUE(host->StartRoutine(body));
    EXPECT_THAT(events, ElementsAre("host OnDisable", "host OnDestroy", "r destroyed"));
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// --- Exceptions --------------------------------------------------------------------------

TEST_F(RoutineFixture, ExceptionEndsOnlyThatRoutine)
{
    TestSupport::LogCapture capture;
    auto failing = []() -> Routine
    {
        Sentinel sentinel{"failing"};
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    };
    const RoutineHandle handle = host->StartRoutine(failing);
    host->StartRoutine(Forever("other"));
    Frames(2);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "routine failed"));
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_THAT(events, ElementsAre("failing destroyed", "other@f0:Routines", "other@f1:Routines"));
}

TEST_F(RoutineFixture, FailedChildLetsTheParentGoOn)
{
    TestSupport::LogCapture capture;
    auto child = []() -> Routine
    {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    auto parent = [&]() -> Routine
    {
        co_await child();
        Mark("parent after");
    };
    host->StartRoutine(parent);
    Frame();
    EXPECT_TRUE(capture.Contains(LogType::Exception, "child failed"));
    EXPECT_THAT(events, ElementsAre("parent after@f0:Routines"));
}

TEST_F(RoutineFixture, ThrowingPredicateThrowsInsideTheRoutine)
{
    auto body = []() -> Routine
    {
        try
        {
            co_await Until(
                []() -> bool
                {
                    if (Time::FrameCount() == 1)
                        throw std::runtime_error("bad predicate");
                    return false;
                });
        }
        catch (const std::exception& e)
        {
            Mark(std::string("caught ") + e.what());
        }
    };
    host->StartRoutine(body);
    Frames(3);
    EXPECT_THAT(events, ElementsAre("caught bad predicate@f1:Routines"));
}

// --- Coroutine lambdas ---------------------------------------------------------------------

TEST_F(RoutineFixture, ALambdaRoutineKeepsItsCapturesForItsWholeRun)
{
    auto guard = std::make_shared<int>(0);
    {
        const std::string name = std::string("captured by value, long enough to live on the heap");
        host->StartRoutine(
            [name, guard]() -> Routine
            {
                co_await NextFrame();
                Mark(name + " 1");
                co_await NextFrame();
                Mark(name + " 2");
            });
    }
    EXPECT_EQ(guard.use_count(), 2);
    Frames(3);
    EXPECT_THAT(events, ElementsAre("captured by value, long enough to live on the heap 1@f0:Routines",
                                    "captured by value, long enough to live on the heap 2@f1:Routines"));
    // The closure went with the routine.
    EXPECT_EQ(guard.use_count(), 1);
}

TEST_F(RoutineFixture, ALambdaRoutineGoesWithItsStopOrItsHost)
{
    auto guard = std::make_shared<int>(0);
    auto forever = [guard]() -> Routine
    {
        for (;;)
            co_await NextFrame();
    };
    const RoutineHandle handle = host->StartRoutine(forever);
    host->StartRoutine(forever);
    EXPECT_EQ(guard.use_count(), 4);
    Frame();
    host->StopRoutine(handle);
    EXPECT_EQ(guard.use_count(), 3);
    Object::DestroyImmediate(object);
    EXPECT_EQ(guard.use_count(), 2);

    // A refused start never calls the callable.
    bool called = false;
    auto disabledHost = SceneObject::Create("disabled");
    disabledHost->SetActive(false);
    auto* inactive = disabledHost->AddComponent<Host>();
    TestSupport::LogCapture log;
    EXPECT_FALSE(inactive->StartRoutine(
        [&called]() -> Routine
        {
            called = true;
            co_return;
        }));
    EXPECT_FALSE(called);
}

// --- Hosts that are not components -------------------------------------------------------

TEST_F(RoutineFixture, StandaloneHostDestroysItsRoutinesWithItself)
{
    {
        RoutineHost standalone;
        standalone.StartRoutine(Forever("a"));
        Frame();
    }
    EXPECT_THAT(events, ElementsAre("a@f0:Routines", "a destroyed"));
}
}  // namespace
