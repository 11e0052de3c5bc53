/*
 * Hands work to ThreadObject jobs and brings their results and errors back to the main thread.
 * WaitJob starts a routine on the helper that polls the job and then calls the callback. Exception
 * texts from any thread go into a locked queue, which ReportRoutine empties into the log at
 * intervals. The first successful Init fixes which thread counts as the main one, so it has to run
 * there.
 */
#include "app/ThreadHelper.h"

#include <pthread.h>

#include <atomic>
#include <thread>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace
{
// Read from any thread by IsMainThread; written on the main thread.
std::atomic<bool> helperAlive{false};
std::atomic<std::thread::id> mainThreadId{};

Engine::Ref<ThreadHelper>& TheHelper()
{
    static Engine::Ref<ThreadHelper>* helper = new Engine::Ref<ThreadHelper>;
    return *helper;
}

// Guards only the pointer below; each queue has a mutex of its own for its texts.
std::mutex queueMutex;
std::shared_ptr<ThreadHelper::ExceptionQueue> currentQueue;

void SetQueue(std::shared_ptr<ThreadHelper::ExceptionQueue> queue)
{
    std::lock_guard lock(queueMutex);
    currentQueue = std::move(queue);
}

thread_local std::string threadName;

void Reset()
{
    helperAlive.store(false);
    mainThreadId.store(std::thread::id());
    TheHelper().Reset();
    SetQueue(nullptr);
}

STATIC_STATE_RESET(ThreadHelper, Reset);
}  // namespace

void ThreadHelper::Init()
{
    // With a helper in place a further call changes nothing, not even the recorded thread.
    if (TheHelper())
        return;
    auto* object = Engine::SceneObject::Create("ThreadHelper");
    if (!object)
        return;
    auto* helper = object->AddComponent<ThreadHelper>();
    if (!helper)
        return;
    TheHelper() = helper;
    // Stored before the flag: IsMainThread reads the flag first, so a thread that sees it set also
    // sees the new id.
    mainThreadId.store(std::this_thread::get_id());
    helperAlive.store(true);
    SetQueue(helper->_exceptions);
    helper->StartRoutine(helper->ReportRoutine());
    // The handler holds the queue, not the helper, so it stays safe when the helper goes first.
    std::weak_ptr<ExceptionQueue> queue = helper->_exceptions;
    helper->_handler = ThreadObject::AddExceptionHandler(
        [queue](std::exception_ptr, const std::string& text)
        {
            if (auto target = queue.lock())
            {
                std::lock_guard lock(target->mutex);
                target->texts.push_back(text);
            }
        });
}

ThreadHelper* ThreadHelper::Instance()
{
    return TheHelper().Get();
}

bool ThreadHelper::IsMainThread()
{
    return helperAlive.load() && mainThreadId.load() == std::this_thread::get_id();
}

void ThreadHelper::OnDestroy()
{
    ThreadObject::RemoveExceptionHandler(_handler);
    // Only the registered helper clears the shared state; another instance leaves it as it is.
    if (TheHelper().Get() == this)
    {
        helperAlive.store(false);
        TheHelper().Reset();
        SetQueue(nullptr);
    }
}

std::shared_ptr<ThreadObject> ThreadHelper::CreateJob(ThreadObject::Action action)
{
    Init();
    return std::make_shared<ThreadObject>(std::move(action));
}

std::shared_ptr<ThreadObject> ThreadHelper::CreateJob(ThreadObject::Function function)
{
    Init();
    return std::make_shared<ThreadObject>(std::move(function));
}

Engine::RoutineHandle ThreadHelper::WaitJob(ThreadObject::Action action, Action done)
{
    Init();
    ThreadHelper* helper = Instance();
    // Without a helper no job is made and done is not called; the caller gets an empty handle.
    if (!helper)
        return {};
    return helper->StartRoutine(HelperRoutine(std::move(action), std::move(done)));
}

Engine::RoutineHandle ThreadHelper::WaitJob(ThreadObject::Function function, ThreadDone done)
{
    Init();
    ThreadHelper* helper = Instance();
    if (!helper)
        return {};
    return helper->StartRoutine(HelperWithResultRoutine(std::move(function), std::move(done)));
}

// The parameters are taken by value, so the coroutine owns them across its waits; references to
// the caller's objects could dangle.
Engine::Routine ThreadHelper::HelperRoutine(ThreadObject::Action action, Action done)
{
    auto job = std::make_shared<ThreadObject>(std::move(action));
    // Looked at in this frame, then once a frame. A named wait with a reference capture: g++ 12
    // destroys a co_await operand's temporaries twice, which a captured shared_ptr does not survive.
    Engine::Until finished([&job] { return job->IsDone(); });
    co_await finished;
    if (done)
        done();
}

Engine::Routine ThreadHelper::HelperWithResultRoutine(ThreadObject::Function function, ThreadDone done)
{
    auto job = std::make_shared<ThreadObject>(std::move(function));
    Engine::Until finished([&job] { return job->IsDone(); });
    co_await finished;
    // A failed job passes an empty any, so done must check for a value before casting.
    if (done)
        done(job->Failed() ? std::any() : job->Result());
}

void ThreadHelper::AddException(std::string text)
{
    // The copy keeps the queue alive if the helper is destroyed meanwhile, and lets queueMutex go
    // before the queue's own lock is taken. Without a queue the text is dropped.
    std::shared_ptr<ExceptionQueue> queue;
    {
        std::lock_guard lock(queueMutex);
        queue = currentQueue;
    }
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    queue->texts.push_back(std::move(text));
}

Engine::Routine ThreadHelper::ReportRoutine()
{
    co_await Engine::NextFrame();
    Engine::Seconds interval(ReportInterval);
    for (;;)
    {
        co_await interval;
        // Swapped out under the lock and logged after it is released; otherwise a log callback
        // that adds an exception would deadlock.
        std::deque<std::string> texts;
        {
            std::lock_guard lock(_exceptions->mutex);
            texts.swap(_exceptions->texts);
        }
        for (const auto& text : texts)
            Engine::Log::Error("Thread problem:\n" + text);
    }
}

std::string ThreadHelper::SystemThreadName(std::string_view name)
{
    // Linux takes at most 15 bytes and a null, and refuses a longer name. With 14 ASCII letters
    // and a two-byte character, byte 15 is a continuation byte, so the cut moves back to 14 and
    // drops the whole character.
    constexpr size_t limit = 15;
    if (name.size() <= limit)
        return std::string(name);
    size_t end = limit;
    // Back to the start of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return std::string(name.substr(0, end));
}

void ThreadHelper::SetCurrentThreadName(std::string_view name)
{
    // The full name is kept per thread for CurrentThreadName; the system gets the shortened one.
    threadName = std::string(name);
    pthread_setname_np(pthread_self(), SystemThreadName(name).c_str());
}

std::string ThreadHelper::CurrentThreadName()
{
    if (!threadName.empty())
        return threadName;
    // Reached on threads not named through this class. Room for 15 bytes and the null is the least
    // pthread_getname_np accepts on Linux.
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        return {};
    return name;
}
