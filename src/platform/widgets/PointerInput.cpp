/*
 * Holds pointer events in one file-wide queue between Push and Take, in order of arrival. When the
 * queue is full the newest events are lost and the waiting ones stay.
 */
#include "platform/widgets/PointerInput.h"

#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace Toolkit
{
namespace
{
std::vector<PointerEvent> queue;
bool overflowLogged = false;

STATIC_STATE_RESET(ToolkitPointerInput, [] { PointerInput::Clear(); });
}  // namespace

void PointerInput::Push(const PointerEvent& event)
{
    if (queue.size() >= MaxQueued)
    {
        // Warns once per overflow; Take and Clear arm the warning again.
        if (!overflowLogged)
            Engine::Log::Warning("Pointer events are not taken; dropping further ones");
        overflowLogged = true;
        return;
    }
    queue.push_back(event);
}

std::vector<PointerEvent> PointerInput::Take()
{
    overflowLogged = false;
    // Hands over the waiting events and leaves an empty queue in one step.
    return std::exchange(queue, {});
}

size_t PointerInput::Pending()
{
    return queue.size();
}

void PointerInput::Clear()
{
    queue.clear();
    overflowLogged = false;
}
}  // namespace Toolkit
