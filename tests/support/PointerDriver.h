#pragma once

#include <cstdint>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "support/FrameDriver.h"

namespace TestSupport
{
// Drives one pointer on the frame driver's time: each step queues a pointer event and runs one
// frame, so the event camera hit-tests and notifies exactly as it does for the device.
class PointerDriver
{
public:
    explicit PointerDriver(FrameDriver& frames, int32_t pointerId = 0) : _frames(frames), _id(pointerId) {}

    // The screen point at the centre of the object's box collider as its event camera sees
    // it; fails the current test (and gives (-1, -1)) without a collider or a camera.
    Engine::Vector2 PointOf(Engine::SceneObject* object) const;

    // Presses at the object's collider and releases there a frame later (another frame runs
    // after the release). False (test failed) when the object cannot be aimed at.
    bool Tap(Engine::SceneObject* object);
    void TapAt(Engine::Vector2 point);
    void Press(Engine::Vector2 point);
    void MoveTo(Engine::Vector2 point);
    // At the pointer's current position.
    void Release();
    // Presses, keeps the pointer down for `seconds` of frames, releases.
    void Hold(Engine::Vector2 point, double seconds);
    // Presses at `from`, moves to `to` in equal steps (a frame each), releases there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int32_t steps = 4);
    void Wheel(Engine::Vector2 point, float delta);
    // Moves without pressing.
    void HoverAt(Engine::Vector2 point) { MoveTo(point); }

    Engine::Vector2 Position() const { return _position; }

private:
    void Send(int kind, Engine::Vector2 point, float delta = 0);

    FrameDriver& _frames;
    int32_t _id;
    Engine::Vector2 _position;
};
}  // namespace TestSupport
