#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

namespace Engine
{
namespace
{
// Absorbs the rounding of summed frame times, so a wait of exactly the elapsed time is over.
constexpr double TimeTolerance = 1e-6;
}  // namespace

Routine::promise_type::~promise_type()
{
    if (_waitLink.prev)
        RoutineScheduler::Unpark(*this);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle handle) noexcept
{
    promise_type& promise = handle.promise();
    // A finished child hands control straight back to its parent, unless the whole routine was
    // stopped meanwhile; the parent then destroys the child's frame with its awaiter.
    if (promise._parent && !promise._root->_stopRequested)
        return promise._parent;
    if (!promise._parent)
        promise._done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Exception(e.what());
    }
    catch (...)
    {
        Log::Exception("Unknown exception in a routine");
    }
}

void Routine::Park(Handle leaf, RoutineWait* wait, bool needsNewFrame)
{
    RoutineScheduler::Park(leaf.promise(), wait, needsNewFrame);
}

void Routine::ParkEndOfFrame(Handle leaf)
{
    RoutineScheduler::ParkEndOfFrame(leaf.promise());
}

std::coroutine_handle<> Routine::StartChild(Handle parent, Handle child)
{
    promise_type& parentPromise = parent.promise();
    if (parentPromise._root->_stopRequested)
        return std::noop_coroutine();
    promise_type& childPromise = child.promise();
    childPromise._parent = parent;
    childPromise._root = parentPromise._root;
    return child;
}

Seconds::Seconds(double seconds) : ClockWait(seconds, &Time::TimeSinceStart) {}

RealSeconds::RealSeconds(double seconds) : ClockWait(seconds, &Time::RealtimeSinceStartup) {}

void ClockWait::await_suspend(Routine::Handle handle)
{
    _until = _now() + _seconds;
    Routine::Park(handle, this, true);
}

bool ClockWait::Ready()
{
    return _now() >= _until - TimeTolerance;
}

bool AsyncWait::await_ready() const
{
    return !_operation || _operation->IsDone();
}
}  // namespace Engine
