/*
 * Carries host messages and callbacks from any thread to the main thread through one mutex-guarded
 * queue. Send and Post both go through Queue, which enforces the size limit, and DeliverPending
 * takes the whole queue at once and hands each entry to Deliver. The lock is never held while
 * receivers or callbacks run.
 */
#include "platform/device/HostMessages.h"

#include <deque>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace Device
{
namespace
{
// Holds one of two kinds: a callback from Post with empty texts, or the three texts from Send with
// no callback. Deliver tells them apart by whether the callback is set.
struct Message
{
    std::string objectName;
    std::string method;
    std::string data;
    std::function<void()> callback;
};

std::mutex mutex;
std::deque<Message> pending;

STATIC_STATE_RESET(HostMessages,
                   []
                   {
                       std::lock_guard lock(mutex);
                       pending.clear();
                   });

// Registers the hook during static initialisation; the comma expression exists to turn that call
// into an initialiser.
const bool hooked = (Engine::FrameLoop::SetFrameStartHook(&HostMessages::DeliverPending), true);

bool Queue(Message message)
{
    std::lock_guard lock(mutex);
    // Checked under the same lock as the push, so concurrent senders can't pass the limit
    // together. With 4095 waiting a message is accepted; with 4096 it is refused.
    if (pending.size() >= HostMessages::MaxPending)
    {
        Engine::Log::Error(
            "HostMessages: queue full, dropped " +
            (message.callback ? std::string("a host callback") : message.objectName + "." + message.method));
        return false;
    }
    pending.push_back(std::move(message));
    return true;
}

void Deliver(const Message& message)
{
    if (message.callback)
    {
        try
        {
            // A std::exception is caught here so that the rest of the batch is still delivered.
            message.callback();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Exception(std::string("HostMessages: host callback: ") + error.what());
        }
        return;
    }
    Engine::SceneObject* target = Engine::World::Find(message.objectName);
    bool taken = false;
    if (target)
    {
        // Receivers may add or destroy components; take the list first and skip the gone ones.
        std::vector<Engine::Ref<Engine::Component>> components;
        for (size_t i = 0; i < target->ComponentCount(); ++i)
            components.emplace_back(target->ComponentAt(i));
        for (const auto& component : components)
        {
            // Gives null for a component that takes no messages and also for a null pointer, so
            // both are skipped by the test below.
            auto* receiver = dynamic_cast<IHostMessageReceiver*>(component.Get());
            if (!receiver || component->IsDestroyMarked())
                continue;
            try
            {
                // The call stands left of the ||, so later receivers still get the message after
                // one has taken it. The other order would stop at the first.
                taken = receiver->ReceiveHostMessage(message.method, message.data) || taken;
            }
            catch (const std::exception& error)
            {
                // A receiver that throws did have the method, so the message counts as taken and
                // the "no receiver" warning isn't logged as well.
                taken = true;
                Engine::Log::Exception(std::string("HostMessages: ") + message.objectName + "." +
                                       message.method + ": " + error.what());
            }
        }
    }
    if (!taken)
    {
        Engine::Log::Warning("HostMessages: no receiver for " + message.objectName + "." + message.method);
    }
}
}  // namespace

bool HostMessages::Send(std::string objectName, std::string method, std::string data)
{
    (void)hooked;
    return Queue({std::move(objectName), std::move(method), std::move(data), {}});
}

bool HostMessages::Post(std::function<void()> callback)
{
    (void)hooked;
    if (!callback)
        return false;
    return Queue({{}, {}, {}, std::move(callback)});
}

void HostMessages::DeliverPending()
{
    // Swapping keeps the lock short. A receiver that calls Send or Post during delivery can take
    // the mutex again, and its message lands in the emptied queue for the next call.
    std::deque<Message> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(pending);
    }
    for (const Message& message : batch)
        Deliver(message);
}

size_t HostMessages::PendingCount()
{
    std::lock_guard lock(mutex);
    return pending.size();
}
}  // namespace Device
