#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Device
{
// A component that takes messages the host application sends by method name to its scene
// object. ReceiveHostMessage runs the method of that name with the message's one text and
// returns true, or returns false when the component has no such method.
class IHostMessageReceiver
{
public:
    virtual bool ReceiveHostMessage(std::string_view method, const std::string& data) = 0;

protected:
    ~IHostMessageReceiver() = default;
};

// The host's messages to scene objects. The host queues them from any thread; they are
// delivered on the main thread at the start of the next frame, between frames as far as game
// code can tell, in the order they were sent. A message goes to every receiver on the first
// active scene object of that name; a message nobody takes is logged and dropped. Messages
// sent while others are delivered wait for the next frame. Post queues a host callback (a Java
// listener's answer) the same way, so host answers of both kinds keep their order.
class HostMessages
{
public:
    // Messages waiting beyond this are refused (logged): a host that floods the queue must not
    // grow it without end.
    static constexpr size_t MaxPending = 4096;

    // False when the queue is full.
    static bool Send(std::string objectName, std::string method, std::string data);
    static bool Post(std::function<void()> callback);
    // Delivers what is queued; the frame loop calls it at the start of each frame.
    static void DeliverPending();
    static size_t PendingCount();
};
}  // namespace Device
