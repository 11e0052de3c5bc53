#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// A camera as a state model: what it looks at and how screen pixels map to the world. It
// looks along its forward axis; an orthographic camera shows a box `orthographicSize` half
// high, a perspective one a frustum of `fieldOfView` degrees high. `rect` is its viewport as
// fractions of the screen (Display).
class Camera : public Engine::Behaviour
{
public:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    // Layers it renders, one bit per layer.
    int32_t cullingMask = -1;
    Engine::Rect rect{0, 0, 1, 1};

    static void DescribeFields(FieldList& fields);

    // The viewport in screen pixels; never narrower or lower than 1 pixel.
    float PixelWidth() const;
    float PixelHeight() const;
    Engine::Rect PixelRect() const;
    float Aspect() const { return PixelWidth() / PixelHeight(); }

    // Screen pixels (x right, y up, z the distance in front of the camera) and back.
    Engine::Vector3 WorldToScreenPoint(Engine::Vector3 world) const;
    Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 screen) const;
    // The viewport as fractions (0..1) of the camera's rect.
    Engine::Vector3 WorldToViewportPoint(Engine::Vector3 world) const;
    Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 viewport) const;

    // Whether the box lies (partly) inside what the camera sees.
    bool CanSee(const Engine::Bounds& worldBounds) const;
    bool RendersLayer(int32_t layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // Enabled cameras on active objects, by depth (lowest first), then creation order.
    static std::vector<Camera*> AllCameras();
    // The first enabled camera tagged "MainCamera".
    static Camera* Main();
};
}  // namespace Toolkit
