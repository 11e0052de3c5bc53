/*
 * Moves from one state to the next: the old state is exited, the new one becomes current and is
 * entered, and after that listeners hear of the pair.
 */
#include "app/StateMachine.h"

#include <typeinfo>

namespace Utils::StateMachine
{
IStateMachine::StatePtr StateMachine::AddState(StatePtr state)
{
    _states.push_back(state);
    return state;
}

IStateMachine::StatePtr StateMachine::ExitState()
{
    StatePtr previous = _current;
    if (previous)
        previous->Exit(*this);
    _current = nullptr;
    return previous;
}

void StateMachine::Enter(StatePtr next, const std::any& data)
{
    StatePtr previous = ExitState();
    _current = next;
    if (next)
        next->Enter(*this, data);
    _stateChanged.Invoke(previous, _current);
}

void StateMachine::Tick(const std::any& data)
{
    StatePtr current = _current;
    // The cast gives null for a null pointer too, so no current state and a state without ticking
    // both do nothing.
    if (auto* tickable = dynamic_cast<ITickableState*>(current.get()))
        tickable->Tick(*this, data);
}

void StateMachine::Stop()
{
    // Entering a null state exits the current one and still raises the change event, with null as
    // the new state.
    Enter(StatePtr(), {});
}

IStateMachine::StatePtr StateMachine::FindState(const StateQuery& query) const
{
    for (const auto& state : _states)
    {
        if (!state)
            continue;
        const IState& registered = *state;
        if (typeid(registered) == query.Type)
            return state;
    }
    return nullptr;
}

IStateMachine::StatePtr DerivedStatesStateMachine::FindState(const StateQuery& query) const
{
    for (const auto& state : _states)
    {
        if (state && query.IsA(*state))
            return state;
    }
    return nullptr;
}
}  // namespace Utils::StateMachine
