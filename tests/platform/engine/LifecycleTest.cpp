#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace
{
std::vector<std::string> hookLog;

// Records every hook as "<id>.<Hook>" and runs the action given for that hook, if any.
class Recorder : public Behaviour
{
public:
    using Actions = std::map<std::string, std::function<void(Recorder&)>>;

    explicit Recorder(std::string id, Actions actions = {}, bool enabled = true)
        : _id(std::move(id)), _actions(std::move(actions))
    {
        if (!enabled)
            SetEnabled(false);
    }

    void SetAction(const std::string& hook, std::function<void(Recorder&)> action)
    {
        _actions[hook] = std::move(action);
    }

protected:
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    void Hook(const std::string& hook)
    {
        hookLog.push_back(_id + "." + hook);
        auto it = _actions.find(hook);
        if (it != _actions.end())
        {
            auto action = it->second;
            action(*this);
        }
    }

    std::string _id;
    Actions _actions;
};

void Frame()
{
    hookLog.push_back("--");
    FrameLoop::Step();
}

// Runs once: the action is dropped after its first call.
std::function<void(Recorder&)> Once(std::function<void(Recorder&)> action)
{
    auto done = std::make_shared<bool>(false);
    return [done, action](Recorder& self)
    {
        if (*done)
            return;
        *done = true;
        action(self);
    };
}

struct LifecycleCase
{
    std::string name;
    std::function<void()> run;
    std::vector<std::string> expected;
};

void PrintTo(const LifecycleCase& lifecycleCase, std::ostream* os)
{
    *os << lifecycleCase.name;
}

std::vector<LifecycleCase> Cases()
{
    return {
        {"AddToActiveObject",
         []
         {
             SceneObject::Create("a")->AddComponent<Recorder>("A");
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate", "--", "A.Update",
          "A.LateUpdate"}},
        {"AddToInactiveObjectWaitsForActivation",
         []
         {
             auto* object = SceneObject::Create("a");
             object->SetActive(false);
             object->AddComponent<Recorder>("A");
             Frame();
             object->SetActive(true);
             Frame();
         },
         {"--", "A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate"}},
        {"DisabledBehaviourGetsAwakeOnly",
         []
         {
             auto* recorder =
                 SceneObject::Create("a")->AddComponent<Recorder>("A", Recorder::Actions{}, false);
             Frame();
             recorder->SetEnabled(true);
             Frame();
         },
         {"A.Awake", "--", "A.OnEnable", "--", "A.Start", "A.Update", "A.LateUpdate"}},
        {"DisabledBeforeFirstFrameStartsWhenEnabledAgain",
         []
         {
             auto* recorder = SceneObject::Create("a")->AddComponent<Recorder>("A");
             recorder->SetEnabled(false);
             Frame();
             recorder->SetEnabled(true);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "--", "A.OnEnable", "--", "A.Start", "A.Update",
          "A.LateUpdate"}},
        {"ComponentsOnOneObjectAwakeAndEnableInTurn",
         []
         {
             auto* object = SceneObject::Create("a");
             object->SetActive(false);
             object->AddComponent<Recorder>("A");
             object->AddComponent<Recorder>("B");
             object->SetActive(true);
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
        {"CreatedDuringUpdateWaitsForNextFrame",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>(
                 "A", Recorder::Actions{{"Update", Once([object](Recorder&)
                                                        { object->AddComponent<Recorder>("B"); })}});
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "--",
          "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
        {"CreatedDuringStartWaitsForNextFrame",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A", Recorder::Actions{{"Start", [object](Recorder&)
                                                                    {
                                                                        object->AddComponent<Recorder>("B");
                                                                    }}});
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.Start", "B.Awake", "B.OnEnable", "A.Update", "A.LateUpdate", "--",
          "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
        {"AddComponentDuringAwake",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A", Recorder::Actions{{"Awake", [object](Recorder&)
                                                                    {
                                                                        object->AddComponent<Recorder>("B");
                                                                    }}});
         },
         {"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}},
        {"DeactivatedParentDisablesDescendants",
         []
         {
             auto* parent = SceneObject::Create("p");
             parent->AddComponent<Recorder>("P");
             auto* child = SceneObject::Create("c", parent);
             child->AddComponent<Recorder>("C");
             Frame();
             parent->SetActive(false);
             Frame();
             parent->SetActive(true);
             Frame();
         },
         {"P.Awake",     "P.OnEnable",   "C.Awake",     "C.OnEnable",   "--",           "P.Start",
          "C.Start",     "P.Update",     "C.Update",    "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
          "C.OnDisable", "--",           "P.OnEnable",  "C.OnEnable",   "--",           "P.Update",
          "C.Update",    "P.LateUpdate", "C.LateUpdate"}},
        {"InactiveChildStaysAsleepWhenParentActivates",
         []
         {
             auto* parent = SceneObject::Create("p");
             parent->SetActive(false);
             parent->AddComponent<Recorder>("P");
             auto* child = SceneObject::Create("c", parent);
             child->SetActive(false);
             child->AddComponent<Recorder>("C");
             parent->SetActive(true);
             child->SetActive(true);
         },
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
        {"ReparentUnderInactiveParent",
         []
         {
             auto* inactive = SceneObject::Create("inactive");
             inactive->SetActive(false);
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A");
             object->SetParent(inactive);
             object->SetParent(nullptr);
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}},
        {"DeactivatedBeforeStartStartsAfterReactivation",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A");
             object->SetActive(false);
             Frame();
             object->SetActive(true);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "--", "A.OnEnable", "--", "A.Start", "A.Update",
          "A.LateUpdate"}},
        {"DestroyDuringUpdateTakesEffectAtEndOfFrame",
         []
         {
             auto* a = SceneObject::Create("a");
             a->AddComponent<Recorder>("A", Recorder::Actions{{"Update", [a](Recorder&)
                                                               {
                                                                   Object::Destroy(a);
                                                               }}});
             SceneObject::Create("b")->AddComponent<Recorder>("B");
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "--", "A.Start", "B.Start", "A.Update",
          "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "--", "B.Update", "B.LateUpdate"}},
        {"DestroyImmediateDuringUpdateOfALaterComponent",
         []
         {
             auto* b = SceneObject::Create("b");
             SceneObject::Create("a")->AddComponent<Recorder>(
                 "A", Recorder::Actions{{"Update", Once([b](Recorder&) { Object::DestroyImmediate(b); })}});
             b->AddComponent<Recorder>("B");
             Frame();
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "--", "A.Start", "B.Start", "A.Update",
          "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}},
        {"DestroyImmediateOfItselfDuringUpdate",
         []
         {
             auto* a = SceneObject::Create("a");
             a->AddComponent<Recorder>("A", Recorder::Actions{{"Update", [a](Recorder&)
                                                               {
                                                                   Object::DestroyImmediate(a);
                                                               }}});
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "--"}},
        {"DestroyParentWithChildren",
         []
         {
             auto* parent = SceneObject::Create("p");
             parent->AddComponent<Recorder>("P1");
             parent->AddComponent<Recorder>("P2");
             auto* child = SceneObject::Create("c", parent);
             child->AddComponent<Recorder>("C");
             auto* grandchild = SceneObject::Create("g", child);
             grandchild->AddComponent<Recorder>("G");
             hookLog.clear();
             Object::DestroyImmediate(parent);
         },
         {"P1.OnDisable", "P2.OnDisable", "C.OnDisable", "G.OnDisable", "P1.OnDestroy", "P2.OnDestroy",
          "C.OnDestroy", "G.OnDestroy"}},
        {"DestroyNeverAwakenedOrDisabledComponents",
         []
         {
             auto* parent = SceneObject::Create("p");
             parent->AddComponent<Recorder>("P", Recorder::Actions{}, false);
             auto* child = SceneObject::Create("c", parent);
             child->SetActive(false);
             child->AddComponent<Recorder>("C");
             Object::DestroyImmediate(parent);
         },
         {"P.Awake", "P.OnDestroy"}},
        {"DisableDuringUpdate",
         []
         {
             auto* object = SceneObject::Create("a");
             Recorder* b = nullptr;
             object->AddComponent<Recorder>("A", Recorder::Actions{{"Update", Once(
                                                                                  [&b](Recorder& self)
                                                                                  {
                                                                                      b->SetEnabled(false);
                                                                                      self.SetEnabled(false);
                                                                                  })}});
             b = object->AddComponent<Recorder>("B");
             Frame();
             Frame();
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "--", "A.Start", "B.Start", "A.Update",
          "B.OnDisable", "A.OnDisable", "--"}},
        {"MarkedComponentGetsOnlyItsDestruction",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A", Recorder::Actions{{"Update", [](Recorder& self)
                                                                    {
                                                                        Object::Destroy(&self);
                                                                        self.SetEnabled(false);
                                                                        self.Owner()->SetActive(false);
                                                                        self.Owner()->SetActive(true);
                                                                    }}});
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy"}},
        {"DestroyBetweenFramesWaitsForTheFrame",
         []
         {
             auto* object = SceneObject::Create("a");
             object->AddComponent<Recorder>("A");
             Object::Destroy(object);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "--", "A.OnDisable", "A.OnDestroy"}},
        {"DestroyFromOnDestroyRunsInTheSameFrame",
         []
         {
             auto* b = SceneObject::Create("b");
             auto* a = SceneObject::Create("a");
             a->AddComponent<Recorder>("A", Recorder::Actions{{"OnDestroy", [b](Recorder&)
                                                               {
                                                                   Object::Destroy(b);
                                                               }}});
             b->AddComponent<Recorder>("B");
             Object::Destroy(a);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "--", "B.Start", "B.Update", "B.LateUpdate",
          "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}},
        {"UpdatesRunInCreationOrderNotHierarchyOrder",
         []
         {
             auto* parent = SceneObject::Create("p");
             auto* child = SceneObject::Create("c", parent);
             child->AddComponent<Recorder>("C");
             parent->AddComponent<Recorder>("P");
             hookLog.clear();
             Frame();
         },
         {"--", "C.Start", "P.Start", "C.Update", "P.Update", "C.LateUpdate", "P.LateUpdate"}},
    };
}

class LifecycleOrder : public testing::TestWithParam<LifecycleCase>
{
protected:
    void SetUp() override
    {
        hookLog.clear();
        Time::SetClock(std::make_shared<ManualClock>());
    }
    void TearDown() override { World::DestroyAll(); }
};

TEST_P(LifecycleOrder, HooksComeInOrder)
{
    GetParam().run();
    EXPECT_THAT(hookLog, testing::ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

class Thrower : public Behaviour
{
protected:
    void Update() override { throw std::runtime_error("update failed"); }
};

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn)
{
    hookLog.clear();
    TestSupport::LogCapture capture;
    SceneObject::Create("t")->AddComponent<Thrower>();
    SceneObject::Create("a")->AddComponent<Recorder>("A");
    FrameLoop::Step();
    EXPECT_TRUE(capture.Contains(LogType::Exception, "update failed"));
    EXPECT_THAT(hookLog, testing::Contains("A.Update"));
}

TEST(Lifecycle, AddComponentReturnsNullWhenDestroyedDuringAwake)
{
    auto* object = SceneObject::Create("a");
    auto* added = object->AddComponent<Recorder>("A", Recorder::Actions{{"Awake", [](Recorder& self)
                                                                         {
                                                                             Object::DestroyImmediate(&self);
                                                                         }}});
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(object->ComponentCount(), 0u);
}

TEST(Lifecycle, NoChangesToADyingHierarchy)
{
    TestSupport::LogCapture capture;
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent);
    auto* other = SceneObject::Create("other");
    Recorder* late = nullptr;
    bool created = true;
    parent->AddComponent<Recorder>("P", Recorder::Actions{{"OnDestroy", [&](Recorder&)
                                                           {
                                                               late = parent->AddComponent<Recorder>("late");
                                                               child->SetParent(other);
                                                               created =
                                                                   SceneObject::Create("x", child) != nullptr;
                                                           }}});
    Object::DestroyImmediate(parent);
    EXPECT_EQ(late, nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(other->ChildCount(), 0u);
    EXPECT_TRUE(capture.HasErrors());
    EXPECT_EQ(World::ObjectCount(), 1u);
}

TEST(Lifecycle, StaticResetDestroysWithoutHooks)
{
    hookLog.clear();
    auto* object = SceneObject::Create("a");
    Ref<Recorder> ref = object->AddComponent<Recorder>("A");
    hookLog.clear();
    World::DestroyAll();
    EXPECT_TRUE(hookLog.empty());
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::ObjectCount(), 0u);
    EXPECT_EQ(World::ComponentCount(), 0u);
}
}  // namespace
