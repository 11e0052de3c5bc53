#pragma once

#include <any>
#include <memory>
#include <typeinfo>

#include "app/IState.h"
#include "platform/core/Event.h"
#include "platform/engine/Log.h"

namespace Utils::StateMachine
{
// The machine as its states see it. States are registered once and found by their type.
class IStateMachine
{
public:
    using StatePtr = std::shared_ptr<IState>;
    // What a lookup asks for: the exact type, and a test for that type or one derived from it.
    struct StateQuery
    {
        const std::type_info& Type;
        bool (*IsA)(const IState&);
    };

    virtual ~IStateMachine() = default;

    virtual StatePtr Current() const = 0;
    // Raised after every change of the current state with the previous and the new one.
    virtual Event<StatePtr, StatePtr>& StateChanged() = 0;
    // Appends the state; no duplicate check.
    virtual StatePtr AddState(StatePtr state) = 0;
    // Exits the current state, makes `next` (which may be null) current, enters it and raises
    // StateChanged.
    virtual void Enter(StatePtr next, const std::any& data = {}) = 0;
    // Ticks the current state when it is tickable.
    virtual void Tick(const std::any& data = {}) = 0;
    // Exits the current state and leaves the machine without one.
    virtual void Stop() = 0;
    // Exits the current state, if any, and returns it; the machine is then without one.
    virtual StatePtr ExitState() = 0;
    // The first registered state the query accepts, or null.
    virtual StatePtr FindState(const StateQuery& query) const = 0;

    template <typename T>
    std::shared_ptr<T> TryGetState() const
    {
        return std::dynamic_pointer_cast<T>(FindState(Query<T>()));
    }
    // A new T; null (logged) when a lookup for T already finds a state.
    template <typename T>
    std::shared_ptr<T> AddState()
    {
        if (TryGetState<T>())
        {
            Engine::Log::Error(std::string("StateMachine: a state of type ") + typeid(T).name() +
                               " is registered already");
            return nullptr;
        }
        auto state = std::make_shared<T>();
        AddState(StatePtr(state));
        return state;
    }
    template <typename T>
    std::shared_ptr<T> AddState(std::shared_ptr<T> state)
    {
        AddState(StatePtr(state));
        return state;
    }
    // Enters the state a lookup for T finds; none found leaves the machine without a state.
    template <typename T>
    void Enter(const std::any& data = {})
    {
        Enter(FindState(Query<T>()), data);
    }
    // The current state when it is a T or derived from it.
    template <typename T>
    std::shared_ptr<T> GetCurrent() const
    {
        return std::dynamic_pointer_cast<T>(Current());
    }

private:
    template <typename T>
    static StateQuery Query()
    {
        return StateQuery{typeid(T), [](const IState& state)
                          {
                              return dynamic_cast<const T*>(&state) != nullptr;
                          }};
    }
};
}  // namespace Utils::StateMachine
