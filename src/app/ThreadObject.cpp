#include "app/ThreadObject.h"

#include <cxxabi.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/core/StaticState.h"

struct ThreadObject::JobState
{
    Action action;
    Function function;
    std::any result;
    std::string error;
    std::atomic<bool> done{false};
};

namespace
{
struct Worker
{
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false;  // auto-reset
    bool retire = false;
    std::shared_ptr<ThreadObject::JobState> job;
};

// Leaked on purpose: workers are background threads that may still touch the pool while the
// process exits.
struct Pool
{
    std::mutex mutex;
    std::deque<std::shared_ptr<Worker>> idle;
    std::atomic<int32_t> alive{0};

    std::mutex handlersMutex;
    std::vector<std::pair<uint64_t, ThreadObject::ExceptionCallback>> handlers;
    uint64_t nextHandler = 0;
};

Pool& ThePool()
{
    static Pool* pool = new Pool();
    return *pool;
}

std::string DescribeException(std::exception_ptr error)
{
    std::string type = "unknown exception";
    if (const std::type_info* info = abi::__cxa_current_exception_type())
    {
        int status = 0;
        char* name = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
        type = (status == 0 && name != nullptr) ? name : info->name();
        std::free(name);
    }
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return type + ": " + e.what();
    }
    catch (...)
    {
        return type;
    }
}

void RunJob(ThreadObject::JobState& state)
{
    try
    {
        if (state.function)
            state.result = state.function();
        else if (state.action)
            state.action();
    }
    catch (...)
    {
        std::exception_ptr error = std::current_exception();
        state.error = DescribeException(error);
        state.result.reset();
        std::vector<ThreadObject::ExceptionCallback> handlers;
        {
            Pool& pool = ThePool();
            std::lock_guard lock(pool.handlersMutex);
            for (auto& entry : pool.handlers)
                handlers.push_back(entry.second);
        }
        for (auto& handler : handlers)
        {
            try
            {
                handler(error, state.error);
            }
            catch (...)
            {
            }
        }
    }
}

// Release: the result and the error are visible to whoever sees done.
void MarkDone(ThreadObject::JobState& state)
{
    state.done.store(true, std::memory_order_release);
}

void WorkerLoop(std::shared_ptr<Worker> worker)
{
    // Lowest priority, so the main thread keeps its frame rate.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    Pool& pool = ThePool();
    for (;;)
    {
        std::shared_ptr<ThreadObject::JobState> job;
        {
            std::unique_lock lock(worker->mutex);
            worker->wake.wait(lock, [&] { return worker->signalled; });
            worker->signalled = false;
            if (worker->retire)
                break;
            job = std::move(worker->job);
        }
        if (job)
        {
            RunJob(*job);
            // Back in the pool before the job reads as done, so a job started after it reuses this worker.
            {
                std::lock_guard lock(pool.mutex);
                pool.idle.push_back(worker);
            }
            MarkDone(*job);
            job.reset();
        }
    }
    pool.alive.fetch_sub(1);
}

void Signal(Worker& worker)
{
    {
        std::lock_guard lock(worker.mutex);
        worker.signalled = true;
    }
    worker.wake.notify_one();
}

void RetireAllIdle()
{
    Pool& pool = ThePool();
    std::deque<std::shared_ptr<Worker>> idle;
    {
        std::lock_guard lock(pool.mutex);
        idle.swap(pool.idle);
    }
    for (auto& worker : idle)
    {
        {
            std::lock_guard lock(worker->mutex);
            worker->retire = true;
        }
        Signal(*worker);
    }
    std::lock_guard lock(pool.handlersMutex);
    pool.handlers.clear();
}

STATIC_STATE_RESET(ThreadObject, RetireAllIdle);
}  // namespace

ThreadObject::ThreadObject(Action action) : ThreadObject(Deferred{}, std::move(action))
{
    Start();
}

ThreadObject::ThreadObject(Function function) : ThreadObject(Deferred{}, std::move(function))
{
    Start();
}

ThreadObject::ThreadObject(Deferred, Action action) : _state(std::make_shared<JobState>())
{
    _state->action = std::move(action);
}

ThreadObject::ThreadObject(Deferred, Function function) : _state(std::make_shared<JobState>())
{
    _state->function = std::move(function);
}

ThreadObject::~ThreadObject() = default;

void ThreadObject::Start()
{
    Pool& pool = ThePool();
    std::shared_ptr<Worker> worker;
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.idle.empty())
        {
            worker = std::move(pool.idle.front());
            pool.idle.pop_front();
        }
    }
    if (!worker)
    {
        worker = std::make_shared<Worker>();
        pool.alive.fetch_add(1);
        std::thread(WorkerLoop, worker).detach();
    }
    {
        std::lock_guard lock(worker->mutex);
        worker->job = _state;
        worker->signalled = true;
    }
    worker->wake.notify_one();
}

bool ThreadObject::IsDone() const
{
    return _state->done.load(std::memory_order_acquire);
}

const std::string& ThreadObject::Error() const
{
    return _state->error;
}

bool ThreadObject::Failed() const
{
    return IsDone() && !_state->error.empty();
}

std::any& ThreadObject::Result()
{
    return _state->result;
}

const std::any& ThreadObject::Result() const
{
    return _state->result;
}

void ThreadObject::Join()
{
    int spins = 0;
    while (!IsDone())
    {
        if (++spins < 10)
            continue;
        std::this_thread::yield();
    }
}

void ThreadObject::RemoveExtraThreads()
{
    Pool& pool = ThePool();
    for (;;)
    {
        std::shared_ptr<Worker> worker;
        {
            std::lock_guard lock(pool.mutex);
            if (static_cast<int32_t>(pool.idle.size()) <= LongTermThreadCount)
                return;
            worker = std::move(pool.idle.back());
            pool.idle.pop_back();
        }
        {
            std::lock_guard lock(worker->mutex);
            worker->retire = true;
        }
        Signal(*worker);
    }
}

int32_t ThreadObject::IdleWorkerCount()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return static_cast<int32_t>(pool.idle.size());
}

int32_t ThreadObject::WorkerCount()
{
    return ThePool().alive.load();
}

uint64_t ThreadObject::AddExceptionHandler(ExceptionCallback handler)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.handlersMutex);
    uint64_t id = ++pool.nextHandler;
    pool.handlers.emplace_back(id, std::move(handler));
    return id;
}

void ThreadObject::RemoveExceptionHandler(uint64_t id)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.handlersMutex);
    std::erase_if(pool.handlers, [id](const auto& entry) { return entry.first == id; });
}

ThreadlessObject::ThreadlessObject(Action action) : ThreadObject(Deferred{}, std::move(action))
{
    RunJob(*_state);
    MarkDone(*_state);
}

ThreadlessObject::ThreadlessObject(Function function) : ThreadObject(Deferred{}, std::move(function))
{
    RunJob(*_state);
    MarkDone(*_state);
}
