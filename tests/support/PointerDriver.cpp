#include "support/PointerDriver.h"

#include <gtest/gtest.h>

#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/PointerInput.h"
#include "platform/widgets/UICamera.h"

namespace TestSupport
{
Engine::Vector2 PointerDriver::PointOf(Engine::SceneObject* object) const
{
    auto* collider = object ? object->GetComponent<Toolkit::BoxCollider>() : nullptr;
    Engine::Vector2 point{-1, -1};
    if (!collider)
    {
        ADD_FAILURE() << "no box collider to aim at";
        return point;
    }
    if (!Toolkit::UICamera::ScreenPointOf(*collider, point))
        ADD_FAILURE() << "no event camera sees layer " << object->Layer();
    return point;
}

void PointerDriver::Send(int kind, Engine::Vector2 point, float delta)
{
    Toolkit::PointerEvent event;
    event.kind = static_cast<Toolkit::PointerEvent::Kind>(kind);
    event.pointerId = _id;
    event.position = point;
    event.delta = delta;
    _position = point;
    Toolkit::PointerInput::Push(event);
    _frames.RunFrames(1);
}

bool PointerDriver::Tap(Engine::SceneObject* object)
{
    Engine::Ref<Engine::SceneObject> target(object);
    const Engine::Vector2 point = PointOf(object);
    if (point.x < 0 && point.y < 0)
        return false;
    TapAt(point);
    return true;
}

void PointerDriver::TapAt(Engine::Vector2 point)
{
    Press(point);
    Release();
    _frames.RunFrames(1);
}

void PointerDriver::Press(Engine::Vector2 point)
{
    Send(static_cast<int>(Toolkit::PointerEvent::Kind::Down), point);
}

void PointerDriver::MoveTo(Engine::Vector2 point)
{
    Send(static_cast<int>(Toolkit::PointerEvent::Kind::Move), point);
}

void PointerDriver::Release()
{
    Send(static_cast<int>(Toolkit::PointerEvent::Kind::Up), _position);
}

void PointerDriver::Hold(Engine::Vector2 point, double seconds)
{
    Press(point);
    _frames.RunFor(seconds);
    Release();
}

void PointerDriver::Drag(Engine::Vector2 from, Engine::Vector2 to, int32_t steps)
{
    Press(from);
    steps = steps < 1 ? 1 : steps;
    for (int32_t i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Release();
}

void PointerDriver::Wheel(Engine::Vector2 point, float delta)
{
    Send(static_cast<int>(Toolkit::PointerEvent::Kind::Wheel), point, delta);
}
}  // namespace TestSupport
