#include "platform/engine/RoutineHost.h"

#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/World.h"

namespace Engine
{
RoutineHost::~RoutineHost()
{
    StopAllRoutines();
}

RoutineHandle RoutineHost::StartRoutine(Routine routine)
{
    if (!routine)
        return {};
    if (!CanStartRoutines())
    {
        Log::Error("Routine not started: its host is inactive, disabled or being destroyed");
        return {};
    }
    World::DispatchScope scope;
    const Routine::Handle handle = routine.Release();
    Routine::promise_type& promise = handle.promise();
    promise._host = this;
    promise._id = RoutineScheduler::NextId();
    promise._hostPrev = _last;
    promise._hostNext = nullptr;
    if (_last)
        _last->_hostNext = &promise;
    else
        _first = &promise;
    _last = &promise;
    const RoutineHandle result(promise._id);
    // The body may destroy this host; nothing below touches it.
    RoutineScheduler::Resume(promise, handle);
    return result;
}

void RoutineHost::StopRoutine(RoutineHandle handle)
{
    if (!handle)
        return;
    if (Routine::promise_type* promise = Find(handle.Id()))
    {
        World::DispatchScope scope;
        RoutineScheduler::Stop(*promise);
    }
}

void RoutineHost::StopAllRoutines()
{
    if (!_first)
        return;
    World::DispatchScope scope;
    // Each stop detaches the routine first, so the loop ends even when destroying a frame stops
    // other routines of this host.
    while (_first)
        RoutineScheduler::Stop(*_first);
}

bool RoutineHost::IsRoutineRunning(RoutineHandle handle) const
{
    return handle && Find(handle.Id());
}

size_t RoutineHost::RunningRoutineCount() const
{
    size_t count = 0;
    for (const Routine::promise_type* promise = _first; promise; promise = promise->_hostNext)
        ++count;
    return count;
}

Routine::promise_type* RoutineHost::Find(uint64_t id) const
{
    for (Routine::promise_type* promise = _first; promise; promise = promise->_hostNext)
    {
        if (promise->_id == id)
            return promise;
    }
    return nullptr;
}
}  // namespace Engine
