/*
 * Runs callbacks after a delay, after a number of frames or once a condition holds, each as a
 * routine on a host behaviour. The waiting functions pass a routine factory to Start, which
 * cancels an earlier wait of the same name, picks the host, registers the new wait and starts it.
 * Inside the routine a Call object holds the callback and takes the name off the registry. Serial
 * numbers tell successive waits of one name apart. Waits with an empty name run unregistered, so
 * they cannot be stopped or queried by name.
 */
#include "rules/HelperWait.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "app/CoreBase.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Routine.h"
#include "ui/PersistentRoutines.h"

namespace Helper
{
namespace
{
struct Registry
{
    std::unordered_map<std::string, WaiterData> routines;
    // Raised before use, so the first wait gets 1; named and unnamed waits share the count.
    uint64_t nextSerial = 0;
};

Registry& TheRegistry()
{
    // Allocated once and never deleted, so a routine frame destroyed during static destruction can
    // still reach it.
    static Registry* registry = new Registry;
    return *registry;
}

STATIC_STATE_RESET(HelperWait, [] { TheRegistry() = Registry(); });

// Forgets the name when it still belongs to this call.
void Forget(const std::string& name, uint64_t serial)
{
    if (name.empty())
        return;
    auto& routines = TheRegistry().routines;
    // If "a" is started twice with serials 1 and 2, a late Forget from the first finds serial 2
    // and leaves the entry alone.
    const auto entry = routines.find(name);
    if (entry != routines.end() && entry->second.Serial == serial)
        routines.erase(entry);
}

// Lives in the routine's frame: forgets the name when the call fires, and when its routine ends
// any other way (stopped, or its host destroyed), so no dead call stays registered.
class Call
{
public:
    Call(std::string name, uint64_t serial, EmptyHandler action)
        : _name(std::move(name)), _serial(serial), _action(std::move(action))
    {
    }
    // A copy would take the name off the registry when it died, while the wait was still running.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { Forget(_name, _serial); }

    void Fire()
    {
        // The name goes before the action runs, so the action can start a new wait under the same
        // name without Start stopping the routine it is running in. The destructor's second Forget
        // then finds no entry or a newer serial.
        Forget(_name, _serial);
        if (_action)
            _action();
    }

private:
    std::string _name;
    uint64_t _serial;
    EmptyHandler _action;
};

// The routines take their parameters by value because the coroutine outlives the call that made
// it; a reference to the name could dangle once the routine is suspended.
Engine::Routine SecondsRoutine(float waitTime, EmptyHandler action, std::string name, uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    co_await Engine::Seconds(waitTime);
    call.Fire();
}

Engine::Routine RealtimeRoutine(float waitTime, EmptyHandler action, std::string name, uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    co_await Engine::RealSeconds(waitTime);
    call.Fire();
}

Engine::Routine UntilRoutine(Condition predicate, EmptyHandler action, std::string name, uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    // Handed to the engine, which asks from the next frame on.
    co_await Engine::NextFrame();
    // The lambda refers to the predicate in this coroutine's frame, which stays alive while
    // suspended. An empty predicate counts as false, so such a wait lasts until it is stopped.
    co_await Engine::Until([&predicate] { return predicate && predicate(); });
    call.Fire();
}

Engine::Routine FrameRoutine(int32_t frameCount, bool endOfFrame, EmptyHandler action, std::string name,
                             uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    // A count of 0 or less skips the loop and fires without waiting.
    while (frameCount > 0)
    {
        if (endOfFrame)
            co_await Engine::EndOfFrame();
        else
            co_await Engine::NextFrame();
        --frameCount;
    }
    call.Fire();
}

Engine::Routine PerFrameRoutine(int32_t frameDelay, Condition condition, EmptyHandler action,
                                std::string name, uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    // A delay below 1 would test again within the frame without end.
    const int32_t delay = frameDelay < 1 ? 1 : frameDelay;
    // The condition is tested before any waiting; with a delay of 3 the next tests come 3 and 6
    // frames later.
    while (!(condition && condition()))
    {
        for (int32_t i = 0; i < delay; ++i)
            co_await Engine::NextFrame();
    }
    call.Fire();
}

Engine::Routine PerSecondsRoutine(float secondsDelay, Condition condition, EmptyHandler action,
                                  std::string name, uint64_t serial)
{
    Call call(std::move(name), serial, std::move(action));
    Engine::Seconds delay(secondsDelay);
    // Tests first here too, then again after each delay.
    while (!(condition && condition()))
        co_await delay;
    call.Fire();
}

template <typename Build>
void Start(const std::string& name, bool isPersistent, Build build)
{
    CoreBase* root = CoreBase::Instance();
    // Without a root the action is dropped unfired.
    if (!root)
        return;
    // Stopped before the host is checked, so the earlier wait ends even when the new one finds no
    // host.
    StopWait(name);
    Engine::Behaviour* host = root;
    if (isPersistent)
        host = CoreBase::PersistentRoutines();
    if (!host)
        return;
    auto& registry = TheRegistry();
    const uint64_t serial = ++registry.nextSerial;
    // Registered before the routine starts, because a wait that fires in its first step must find
    // its entry to remove. The handle stays empty until StartRoutine returns.
    if (!name.empty())
        registry.routines[name] = WaiterData{serial, {}, host, isPersistent};
    // The first step runs inside: a wait that is already over fires before this returns.
    const Engine::RoutineHandle handle = host->StartRoutine(build(serial));
    if (!name.empty())
    {
        // Looked up afresh, since the first step may have fired and erased the entry, or its
        // action may have registered a newer wait of this name that must keep its own handle.
        const auto entry = registry.routines.find(name);
        if (entry != registry.routines.end() && entry->second.Serial == serial)
            entry->second.Routine = handle;
    }
}
}  // namespace

void Wait(float waitTime, EmptyHandler action, const std::string& name, bool isPersistent)
{
    // Capturing by reference and moving the action out both work because Start calls the factory
    // at most once, and before it returns.
    Start(name, isPersistent,
          [&](uint64_t serial) { return SecondsRoutine(waitTime, std::move(action), name, serial); });
}

void WaitRealtime(float waitTime, EmptyHandler action, const std::string& name, bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial) { return RealtimeRoutine(waitTime, std::move(action), name, serial); });
}

void WaitUntil(Condition predicate, EmptyHandler action, const std::string& name, bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial)
          { return UntilRoutine(std::move(predicate), std::move(action), name, serial); });
}

void WaitFrame(int32_t frameCount, EmptyHandler action, const std::string& name, bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial) { return FrameRoutine(frameCount, false, std::move(action), name, serial); });
}

void Wait1Frame(EmptyHandler action, const std::string& name, bool isPersistent)
{
    WaitFrame(1, std::move(action), name, isPersistent);
}

void WaitEndOfFrame(int32_t frameCount, EmptyHandler action, const std::string& name, bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial) { return FrameRoutine(frameCount, true, std::move(action), name, serial); });
}

void WaitPerFrameFor(int32_t frameDelay, Condition condition, EmptyHandler action, const std::string& name,
                     bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial)
          { return PerFrameRoutine(frameDelay, std::move(condition), std::move(action), name, serial); });
}

void WaitPer1FrameFor(Condition condition, EmptyHandler action, const std::string& name, bool isPersistent)
{
    WaitPerFrameFor(1, std::move(condition), std::move(action), name, isPersistent);
}

void WaitPerSecondsFor(float secondsDelay, Condition condition, EmptyHandler action, const std::string& name,
                       bool isPersistent)
{
    Start(name, isPersistent,
          [&](uint64_t serial)
          { return PerSecondsRoutine(secondsDelay, std::move(condition), std::move(action), name, serial); });
}

void WaitPer1SecondsFor(Condition condition, EmptyHandler action, const std::string& name, bool isPersistent)
{
    WaitPerSecondsFor(1, std::move(condition), std::move(action), name, isPersistent);
}

void StopWait(const std::string& name)
{
    if (name.empty() || !CoreBase::Instance())
        return;
    auto& routines = TheRegistry().routines;
    const auto entry = routines.find(name);
    if (entry == routines.end())
        return;
    // Copied and erased before the routine is stopped: the copy keeps host and handle usable after
    // the erase, and a Call destroyed by the stop finds no entry left to remove.
    const WaiterData waiter = entry->second;
    routines.erase(entry);
    if (Engine::Behaviour* host = waiter.Host.Get())
        host->StopRoutine(waiter.Routine);
}

bool IsWaitRoutine(const std::string& name)
{
    // Empty names are never stored, so they give false.
    return TheRegistry().routines.contains(name);
}

void ClearNonPersistentRoutines()
{
    // Names are collected first because StopWait erases from the map, which would invalidate the
    // iterator of a loop over it. Unnamed waits are not in the map and keep running.
    std::vector<std::string> names;
    for (const auto& [name, waiter] : TheRegistry().routines)
    {
        if (!waiter.IsPersistent)
            names.push_back(name);
    }
    for (const auto& name : names)
        StopWait(name);
}
}  // namespace Helper
