#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Vector2.h"

namespace Toolkit
{
// One pointer event from the device, in screen pixels (origin bottom-left).
struct PointerEvent
{
    enum class Kind
    {
        Down,
        Move,
        Up,
        Wheel,
    };
    Kind kind = Kind::Move;
    int32_t pointerId = 0;
    Engine::Vector2 position;
    // Wheel steps (positive: away from the user).
    float delta = 0;
};

// The queue of pointer events the device delivered since the event camera last looked; the
// event camera takes them once a frame, in order. Cleared by the static-state reset.
class PointerInput
{
public:
    // At most this many events wait; more are dropped (logged) until the queue is taken.
    static constexpr size_t MaxQueued = 1024;
    static void Push(const PointerEvent& event);
    static std::vector<PointerEvent> Take();
    static size_t Pending();
    static void Clear();
};
}  // namespace Toolkit
