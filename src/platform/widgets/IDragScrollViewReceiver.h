#pragma once

#include <cstdint>

#include "platform/engine/Vector2.h"

namespace Toolkit
{
// The directions a scrolling container scrolls.
enum class ScrollVariantType : int32_t
{
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    Both = 3,
};

// A scrolling container that takes the press, drag and wheel events forwarded from the items
// inside it (the toolkit's hook for drag forwarding).
class IDragScrollViewReceiver
{
public:
    // Ignores forwarded events for now.
    virtual bool SuspendReceiver() const = 0;
    // After this receiver, the next one further up also gets the event.
    virtual bool Propagate() const = 0;
    virtual ScrollVariantType ScrollVariant() const = 0;
    virtual void ReceiverPress(bool pressed) = 0;
    virtual void ReceiverDrag(Engine::Vector2 delta) = 0;
    virtual void ReceiverScroll(float delta) = 0;

protected:
    ~IDragScrollViewReceiver() = default;
};
}  // namespace Toolkit
