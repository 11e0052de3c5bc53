#pragma once

#include <any>

namespace Utils::StateMachine
{
class IStateMachine;

// One state of a typed state machine; `data` is the caller's, empty when none was given.
class IState
{
public:
    virtual ~IState() = default;
    virtual void Enter(IStateMachine& machine, const std::any& data) = 0;
    virtual void Exit(IStateMachine& machine) = 0;
};

// A state that the machine's Tick reaches while it is current.
class ITickableState
{
public:
    virtual ~ITickableState() = default;
    virtual void Tick(IStateMachine& machine, const std::any& data) = 0;
};
}  // namespace Utils::StateMachine
