/*
 * Tests the state machine through small states that write their calls into a shared trail, so the
 * exact order of Enter, Exit and Tick can be compared. States are registered and entered by type,
 * and StateChanged reports the previous and next state. StateMachine matches the exact type, while
 * DerivedStatesStateMachine also finds a state by its base class.
 */
#include "app/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Utils::StateMachine;

namespace
{
// Shared by all states and longer-lived than any one test, so the fixture clears it in SetUp.
std::vector<std::string> trail;

// Records its calls under a fixed name. Any data passed to Enter must hold a std::string, since
// any_cast throws on another type.
class Named : public IState
{
public:
    explicit Named(std::string name) : _name(std::move(name)) {}
    void Enter(IStateMachine&, const std::any& data) override
    {
        trail.push_back("enter " + _name + (data.has_value() ? " " + std::any_cast<std::string>(data) : ""));
    }
    void Exit(IStateMachine&) override { trail.push_back("exit " + _name); }

private:
    std::string _name;
};

// The walk of a general march behaviour, and the walk a specialised behaviour registers instead.
class WalkForwardState : public Named
{
public:
    WalkForwardState() : Named("walk") {}
};
// Stands in for its base class and adds ticking, so one object can show both lookup by base and
// Tick.
class HeroWalkForwardState : public WalkForwardState, public ITickableState
{
public:
    void Tick(IStateMachine&, const std::any&) override { trail.push_back("tick hero"); }
};
class WaitState : public Named
{
public:
    WaitState() : Named("wait") {}
};

class StateMachineTest : public ::testing::Test
{
protected:
    void SetUp() override { trail.clear(); }
};

TEST_F(StateMachineTest, TransitionsExitThenEnterAndReport)
{
    StateMachine machine;
    auto walk = machine.AddState<WalkForwardState>();
    auto wait = machine.AddState<WaitState>();
    ASSERT_TRUE(walk && wait);
    std::vector<std::pair<IStateMachine::StatePtr, IStateMachine::StatePtr>> changes;
    machine.StateChanged().Add(
        [&](const IStateMachine::StatePtr& previous, const IStateMachine::StatePtr& next)
        { changes.emplace_back(previous, next); });

    machine.Enter<WalkForwardState>(std::any(std::string("fast")));
    machine.Enter<WaitState>();
    // Entering the current state again is a full transition: it exits, enters and is reported with
    // the same state on both sides.
    machine.Enter<WaitState>();
    EXPECT_EQ(trail, (std::vector<std::string>{"enter walk fast", "exit walk", "enter wait", "exit wait",
                                               "enter wait"}));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].first, walk);
    EXPECT_EQ(changes[2].first, wait);
    EXPECT_EQ(changes[2].second, wait);
    EXPECT_EQ(machine.GetCurrent<WaitState>(), wait);
    EXPECT_EQ(machine.GetCurrent<WalkForwardState>(), nullptr);

    // Not tickable: nothing.
    machine.Tick();
    // WaitState does not implement ITickableState, so Tick added nothing to the five entries.
    EXPECT_EQ(trail.size(), 5u);
}

TEST_F(StateMachineTest, StopOnAnIdleMachineReportsNoneTwice)
{
    StateMachine machine;
    int calls = 0;
    machine.StateChanged().Add(
        [&](const IStateMachine::StatePtr& previous, const IStateMachine::StatePtr& next)
        {
            ++calls;
            EXPECT_EQ(previous, nullptr);
            EXPECT_EQ(next, nullptr);
        });
    // Stop reports a change even when there was no state to leave, so listeners must accept null
    // on both sides.
    machine.Stop();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(machine.Current(), nullptr);
}

TEST_F(StateMachineTest, OnlyTheDerivedVariantFindsASubclassByItsBase)
{
    StateMachine exact;
    exact.AddState<HeroWalkForwardState>();
    exact.AddState<WaitState>();
    exact.Enter<WaitState>();
    exact.Enter<WalkForwardState>();
    // Only the subclass is registered, so the exact machine finds no WalkForwardState. It does not
    // stay in the wait state but ends up with no current state.
    EXPECT_EQ(exact.Current(), nullptr);

    DerivedStatesStateMachine derived;
    auto hero = derived.AddState<HeroWalkForwardState>();
    derived.Enter<WalkForwardState>();
    EXPECT_EQ(derived.Current(), hero);
    trail.clear();
    derived.Tick();
    EXPECT_EQ(trail, std::vector<std::string>{"tick hero"});
    // Already found through the subclass: a second registration by the base is refused.
    EXPECT_EQ(derived.AddState<WalkForwardState>(), nullptr);
    // In the exact machine the base and the subclass are separate entries, so adding the base is
    // still allowed.
    EXPECT_NE(exact.AddState<WalkForwardState>(), nullptr);
    EXPECT_EQ(derived.GetCurrent<WaitState>(), nullptr);
}
}  // namespace
