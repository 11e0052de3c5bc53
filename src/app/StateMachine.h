#pragma once

#include <vector>

#include "app/IStateMachine.h"

namespace Utils::StateMachine
{
// A fixed set of states found by their exact type, one of them current. Main thread only.
class StateMachine : public IStateMachine
{
public:
    StateMachine() { _states.reserve(5); }

    using IStateMachine::AddState;
    using IStateMachine::Enter;

    StatePtr Current() const override { return _current; }
    Event<StatePtr, StatePtr>& StateChanged() override { return _stateChanged; }
    StatePtr AddState(StatePtr state) override;
    void Enter(StatePtr next, const std::any& data = {}) override;
    void Tick(const std::any& data = {}) override;
    void Stop() override;
    StatePtr ExitState() override;
    // The first state whose run-time type is exactly the asked one.
    StatePtr FindState(const StateQuery& query) const override;

protected:
    std::vector<StatePtr> _states;

private:
    StatePtr _current;
    Event<StatePtr, StatePtr> _stateChanged;
};

// A lookup by a type also finds a state of a type derived from it, so shared code can enter a
// base state that a specialised behaviour registered as a subclass.
class DerivedStatesStateMachine : public StateMachine
{
public:
    StatePtr FindState(const StateQuery& query) const override;
};
}  // namespace Utils::StateMachine
