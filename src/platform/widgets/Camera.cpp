#include "platform/widgets/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Display.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(Camera);

void Camera::DescribeFields(FieldList& fields)
{
    fields.Add("orthographic", &Camera::orthographic);
    fields.Add("orthographicSize", &Camera::orthographicSize);
    fields.Add("fieldOfView", &Camera::fieldOfView);
    fields.Add("nearClipPlane", &Camera::nearClipPlane);
    fields.Add("farClipPlane", &Camera::farClipPlane);
    fields.Add("depth", &Camera::depth);
    fields.Add("cullingMask", &Camera::cullingMask);
    fields.Add("rect", &Camera::rect);
}

float Camera::PixelWidth() const
{
    return std::max(1.0f, static_cast<float>(Display::Width()) * rect.width);
}

float Camera::PixelHeight() const
{
    return std::max(1.0f, static_cast<float>(Display::Height()) * rect.height);
}

Engine::Rect Camera::PixelRect() const
{
    return {static_cast<float>(Display::Width()) * rect.x, static_cast<float>(Display::Height()) * rect.y,
            PixelWidth(), PixelHeight()};
}

namespace
{
// Half the height of the view at a distance in front of the camera.
float HalfHeight(const Camera& camera, float distance)
{
    if (camera.orthographic)
        return camera.orthographicSize;
    return distance * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
}
}  // namespace

Engine::Vector3 Camera::WorldToViewportPoint(Engine::Vector3 world) const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 local = t.InverseTransformDirection(world - t.Position());
    const float halfHeight = HalfHeight(*this, local.z);
    if (halfHeight == 0)
        return {0.5f, 0.5f, local.z};
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + local.x / (2 * halfWidth), 0.5f + local.y / (2 * halfHeight), local.z};
}

Engine::Vector3 Camera::ViewportToWorldPoint(Engine::Vector3 viewport) const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const float halfHeight = HalfHeight(*this, viewport.z);
    const float halfWidth = halfHeight * Aspect();
    const Engine::Vector3 local((viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight,
                                viewport.z);
    return t.Position() + t.TransformDirection(local);
}

Engine::Vector3 Camera::WorldToScreenPoint(Engine::Vector3 world) const
{
    const Engine::Vector3 v = WorldToViewportPoint(world);
    const Engine::Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Engine::Vector3 Camera::ScreenToWorldPoint(Engine::Vector3 screen) const
{
    const Engine::Rect r = PixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

bool Camera::CanSee(const Engine::Bounds& worldBounds) const
{
    // The box's corners against the view volume: visible unless all lie beyond one side.
    const Engine::Vector3 lo = worldBounds.Min(), hi = worldBounds.Max();
    bool left = true, right = true, below = true, above = true, near = true, far = true;
    for (int i = 0; i < 8; ++i)
    {
        const Engine::Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Engine::Vector3 v = WorldToViewportPoint(corner);
        left = left && v.x < 0;
        right = right && v.x > 1;
        below = below && v.y < 0;
        above = above && v.y > 1;
        near = near && v.z < nearClipPlane;
        far = far && v.z > farClipPlane;
    }
    return !(left || right || below || above || near || far);
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> cameras;
    for (Camera* camera : Engine::World::FindObjectsOfType<Camera>())
    {
        if (camera->IsActiveAndEnabled())
            cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::Main()
{
    for (Camera* camera : AllCameras())
    {
        if (camera->CompareTag("MainCamera"))
            return camera;
    }
    return nullptr;
}
}  // namespace Toolkit
