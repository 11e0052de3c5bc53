#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace Engine
{
class AsyncOperation;
class RoutineHost;
class RoutineScheduler;
class Run;

// What a parked routine waits for; asked once a frame, in the routine phase.
class RoutineWait
{
public:
    virtual bool Ready() = 0;

protected:
    ~RoutineWait() = default;
};

// A frame-spread routine: a C++20 coroutine returning Routine. It does nothing until it is given
// to RoutineHost::StartRoutine (or awaited by another routine); it then runs inline up to its
// first wait. The waits:
//   co_await NextFrame();        resumes in the routine phase of the next frame
//   co_await EndOfFrame();       resumes in the end-of-frame phase of this frame (of the next
//                                frame when awaited between frames or from the end-of-frame phase)
//   co_await Seconds(s);         scaled time; resumes in the first frame whose Time::TimeSinceStart
//                                is s past the time at the wait; always at least one frame
//   co_await RealSeconds(s);     the same in real time (Time::RealtimeSinceStartup)
//   co_await Until(pred);        pred is tested at once (true: no wait), then once a frame in
//                                the routine phase from the next frame on
//   co_await While(pred);        Until(!pred)
//   co_await Run(child);         or co_await std::move(child): the child starts inline; the
//                                parent resumes as soon as the child completes (inline when the
//                                child completes without waiting)
//   co_await operation;          a std::shared_ptr<AsyncOperation>: no wait when it is done,
//                                otherwise resumes in the routine phase of the first frame in
//                                which it is done (the frame it completes in, when it completes
//                                before that phase)
// An exception escaping a routine is logged (Log::Exception) and ends that routine only; a
// parent of a failed child resumes as from a completed child. A predicate that throws while
// parked throws from its co_await. Stopping is RoutineHost's.
// Two C++ traps: a coroutine lambda keeps its captures in the closure, not in the coroutine
// frame, so start it with RoutineHost::StartRoutine(lambda), which keeps the closure alive for
// the routine's run, never StartRoutine(lambda()); and inside a class with a member named Run,
// write Engine::Run.
class Routine
{
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    class promise_type
    {
    public:
        promise_type() = default;
        ~promise_type();
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Link in one of the scheduler's wait lists; a link without owner is a list's sentinel or
        // a phase marker.
        struct Link
        {
            Link* prev = nullptr;
            Link* next = nullptr;
            promise_type* owner = nullptr;
        };

    private:
        friend class Routine;
        friend class RoutineHost;
        friend class RoutineScheduler;

        Link _waitLink{nullptr, nullptr, this};
        RoutineWait* _wait = nullptr;  // null: ready
        uint64_t _waitFrame = 0;
        bool _waitNeedsNewFrame = false;
        Handle _parent;
        promise_type* _root = this;
        // The rest is used on a started (root) routine only.
        RoutineHost* _host = nullptr;
        promise_type* _hostPrev = nullptr;
        promise_type* _hostNext = nullptr;
        uint64_t _id = 0;
        bool _running = false;
        bool _stopRequested = false;
        bool _done = false;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // False for an empty (default-constructed or moved-from) routine.
    explicit operator bool() const { return static_cast<bool>(_handle); }

    Run operator co_await() &&;

private:
    friend class RoutineHost;
    friend class Run;
    friend class NextFrame;
    friend class EndOfFrame;
    friend class ClockWait;
    friend class AsyncWait;
    template <class F, bool Wanted>
    friend class PredicateWait;

    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset()
    {
        if (_handle)
            std::exchange(_handle, nullptr).destroy();
    }
    Handle Release() { return std::exchange(_handle, nullptr); }

    static void Park(Handle leaf, RoutineWait* wait, bool needsNewFrame);
    static void ParkEndOfFrame(Handle leaf);
    static std::coroutine_handle<> StartChild(Handle parent, Handle child);

    Handle _handle;
};

class NextFrame
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { Routine::Park(handle, nullptr, true); }
    void await_resume() const noexcept {}
};

class EndOfFrame
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { Routine::ParkEndOfFrame(handle); }
    void await_resume() const noexcept {}
};

// Parked until a clock (`now`) reads `seconds` past the moment of the wait.
class ClockWait : public RoutineWait
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
    bool Ready() override;

protected:
    ClockWait(double seconds, double (*now)()) : _seconds(seconds), _now(now) {}
    ~ClockWait() = default;

private:
    double _seconds;
    double (*_now)();
    double _until = 0;
};

class Seconds final : public ClockWait
{
public:
    explicit Seconds(double seconds);
};

class RealSeconds final : public ClockWait
{
public:
    explicit RealSeconds(double seconds);
};

// Parked until the predicate reads `Wanted`; Until and While below.
template <class F, bool Wanted>
class PredicateWait : public RoutineWait
{
public:
    explicit PredicateWait(F predicate) : _predicate(std::move(predicate)) {}
    bool await_ready() { return static_cast<bool>(_predicate()) == Wanted; }
    void await_suspend(Routine::Handle handle) { Routine::Park(handle, this, true); }
    // A predicate that threw while parked throws here, inside the routine.
    void await_resume() const
    {
        if (_error)
            std::rethrow_exception(_error);
    }
    bool Ready() override
    {
        try
        {
            return static_cast<bool>(_predicate()) == Wanted;
        }
        catch (...)
        {
            _error = std::current_exception();
            return true;
        }
    }

protected:
    ~PredicateWait() = default;

private:
    F _predicate;
    std::exception_ptr _error;
};

template <class F>
class Until final : public PredicateWait<F, true>
{
public:
    using PredicateWait<F, true>::PredicateWait;
};
template <class F>
Until(F) -> Until<F>;

template <class F>
class While final : public PredicateWait<F, false>
{
public:
    using PredicateWait<F, false>::PredicateWait;
};
template <class F>
While(F) -> While<F>;

class Run
{
public:
    explicit Run(Routine child) : _child(std::move(child)) {}
    bool await_ready() const noexcept { return !_child; }
    std::coroutine_handle<> await_suspend(Routine::Handle parent)
    {
        return Routine::StartChild(parent, _child._handle);
    }
    void await_resume() const noexcept {}

private:
    Routine _child;
};

inline Run Routine::operator co_await() &&
{
    return Run(std::move(*this));
}

class AsyncWait final : public RoutineWait
{
public:
    explicit AsyncWait(std::shared_ptr<AsyncOperation> operation) : _operation(std::move(operation)) {}
    bool await_ready() const;
    void await_suspend(Routine::Handle handle) { Routine::Park(handle, this, false); }
    void await_resume() const noexcept {}
    bool Ready() override { return await_ready(); }

private:
    std::shared_ptr<AsyncOperation> _operation;
};

// co_await on a std::shared_ptr<AsyncOperation> (found by argument-dependent lookup); a null
// operation counts as done.
inline AsyncWait operator co_await(std::shared_ptr<AsyncOperation> operation)
{
    return AsyncWait(std::move(operation));
}
}  // namespace Engine
