#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/ThreadObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"

// A job's result handed back on the main thread; empty when the job failed.
using ThreadDone = std::function<void(std::any)>;

// Lives on the main thread, on its own object "ThreadHelper": knows the main thread, writes the
// failures of background jobs to the log ("Thread problem:"), and runs the routines that start a
// job, poll it once a frame and deliver its completion or result on the main thread.
class ThreadHelper : public Engine::Behaviour
{
public:
    using Action = std::function<void()>;

    // Creates the helper once, on the calling thread, which becomes the main thread.
    static void Init();
    static ThreadHelper* Instance();
    // False while there is no helper.
    static bool IsMainThread();

    static std::shared_ptr<ThreadObject> CreateJob(ThreadObject::Action action);
    static std::shared_ptr<ThreadObject> CreateJob(ThreadObject::Function function);
    // Runs the job on a worker; `done` (may be empty) is called on the main thread once the job
    // has ended, failed or not.
    static Engine::RoutineHandle WaitJob(ThreadObject::Action action, Action done);
    static Engine::RoutineHandle WaitJob(ThreadObject::Function function, ThreadDone done);
    // The two routines, for callers that run them on a host of their own.
    static Engine::Routine HelperRoutine(ThreadObject::Action action, Action done);
    static Engine::Routine HelperWithResultRoutine(ThreadObject::Function function, ThreadDone done);

    // Queues a failure's text for the log; any thread.
    static void AddException(std::string text);

    // Names the calling thread. The system takes at most 15 bytes, so a longer name is shortened
    // there (cut at a character boundary); CurrentThreadName keeps it whole for logs.
    static void SetCurrentThreadName(std::string_view name);
    static std::string CurrentThreadName();
    static std::string SystemThreadName(std::string_view name);

    // Seconds between two looks at the failure queue.
    static constexpr double ReportInterval = 0.5;

    struct ExceptionQueue
    {
        std::mutex mutex;
        std::deque<std::string> texts;
    };

protected:
    void OnDestroy() override;

private:
    Engine::Routine ReportRoutine();

    std::shared_ptr<ExceptionQueue> _exceptions = std::make_shared<ExceptionQueue>();
    uint64_t _handler = 0;
};
