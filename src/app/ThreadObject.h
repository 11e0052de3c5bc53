#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

// One background job run on a worker taken from a small pool of idle threads. The job starts when
// the object is created and is never restarted. The job's state is shared with the worker, so the
// object may be dropped while its job still runs.
class ThreadObject
{
public:
    using Action = std::function<void()>;
    using Function = std::function<std::any()>;
    // Called on the worker thread with a failed job's exception and its full text.
    using ExceptionCallback = std::function<void(std::exception_ptr, const std::string&)>;

    // Idle workers kept by RemoveExtraThreads.
    static constexpr int32_t LongTermThreadCount = 4;

    explicit ThreadObject(Action action);
    explicit ThreadObject(Function function);
    virtual ~ThreadObject();

    ThreadObject(const ThreadObject&) = delete;
    ThreadObject& operator=(const ThreadObject&) = delete;

    // True once the job has ended, with or without failure; everything the job wrote is visible then.
    bool IsDone() const;
    // The failure's full text (type and message), or empty.
    const std::string& Error() const;
    bool Failed() const;
    // The value the function returned; empty before it ended, for an action, or after a failure.
    std::any& Result();
    const std::any& Result() const;

    // Returns once the job is done.
    virtual void Join();

    // Retires idle workers beyond LongTermThreadCount.
    static void RemoveExtraThreads();
    // Idle workers waiting in the pool and workers alive in all; for diagnostics and tests.
    static int32_t IdleWorkerCount();
    static int32_t WorkerCount();

    // The class-wide failure handler list; add and remove may be called from any thread.
    static uint64_t AddExceptionHandler(ExceptionCallback handler);
    static void RemoveExceptionHandler(uint64_t id);

    struct JobState;

protected:
    struct Deferred
    {
    };
    // Stores the job without starting it; ThreadlessObject runs it itself.
    ThreadObject(Deferred, Action action);
    ThreadObject(Deferred, Function function);

    std::shared_ptr<JobState> _state;

private:
    void Start();
};

// The same surface, but the job runs to completion on the calling thread before the constructor returns.
class ThreadlessObject : public ThreadObject
{
public:
    explicit ThreadlessObject(Action action);
    explicit ThreadlessObject(Function function);

    void Join() override {}
};
