#pragma once

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Display.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIRoot.h"
#include "platform/widgets/UIWidget.h"

namespace TestSupport
{
// An interface scene for widget tests: a 750 × 1334 screen, an orthographic event camera that
// shows one world unit per pixel with the screen's centre at the world origin, and a root
// panel under a pixel-for-pixel root. Screen point (375, 667) is world (0, 0).
struct UiScene
{
    Engine::SceneObject* cameraObject = nullptr;
    Toolkit::Camera* camera = nullptr;
    Toolkit::UICamera* events = nullptr;
    Engine::SceneObject* root = nullptr;
    Toolkit::UIPanel* panel = nullptr;

    UiScene()
    {
        Toolkit::Display::SetSize(750, 1334);
        cameraObject = Engine::SceneObject::Create("UICamera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -100});
        camera = cameraObject->AddComponent<Toolkit::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 667;
        events = cameraObject->AddComponent<Toolkit::UICamera>();
        root = Engine::SceneObject::Create("UIRoot");
        root->AddComponent<Toolkit::UIRoot>();
        panel = root->AddComponent<Toolkit::UIPanel>();
    }

    static Engine::Vector2 Screen(float worldX, float worldY) { return {worldX + 375, worldY + 667}; }

    // A widget of the given size at a local position, with a collider on its rectangle.
    static Toolkit::UIWidget* AddWidget(Engine::SceneObject* parent, const std::string& name, float x,
                                        float y, int32_t width, int32_t height, int32_t depth = 0,
                                        bool collider = true)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
        object->GetTransform().SetLocalPosition({x, y, 0});
        auto* widget = object->AddComponent<Toolkit::UIWidget>();
        widget->SetDimensions(width, height);
        widget->SetDepth(depth);
        if (collider)
        {
            object->AddComponent<Toolkit::BoxCollider>();
            widget->autoResizeBoxCollider = true;
            widget->ResizeCollider();
        }
        return widget;
    }
};
}  // namespace TestSupport
