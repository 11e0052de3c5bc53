#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/PointerInput.h"

namespace Toolkit
{
class BoxCollider;
class Camera;

// A switch that can hold back the input of an event camera: while any gate added to a camera
// is closed, that camera hits nothing. Owners keep the gate; a camera forgets gates that died.
class InputGate
{
public:
    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }

private:
    bool _open = true;
};

// The event camera: it sits beside a Camera and turns pointer events into press, click, drag,
// drop, scroll, hover and select notifications for the objects under the pointer.
//
// Hit test: a screen point hits the enabled box colliders of active objects on the layers the
// camera renders and listens to, whose box holds the point (as the panels draw it) and which
// lie inside the clip regions of their panels; a collider whose own widget is invisible (alpha
// 0) is passed over. The highest raycast depth wins (the widget's panel depth × 1000 plus its
// depth; without a widget of its own, the deepest widget below it); between equal depths the
// later-created collider. Cameras are asked from the highest camera depth down; the first hit
// wins.
//
// A press goes to the object hit; drags go to the pressed object wherever the pointer is, once
// it moved more than `dragThreshold` pixels from where it was pressed; a release sends the end
// of a drag, a drop to the object under the pointer, and a click when no drag began and the
// pointer is still over the pressed object. Wheel steps scroll the object under the pointer.
// Hover follows the pointer. A press selects the pressed object (the previous selection hears
// OnSelect(false)). The global events below hear every notification, with its object.
class UICamera : public Engine::Behaviour
{
public:
    int32_t eventReceiverMask = -1;
    float dragThreshold = 40;

    static void DescribeFields(FieldList& fields);

    // Adds a gate to this camera's group of gates.
    void AddGate(const std::shared_ptr<InputGate>& gate);
    void RemoveGate(const std::shared_ptr<InputGate>& gate);
    bool IsInputAllowed() const;

    Camera* GetCamera() const;

    // The object a screen point hits, or null (Raycast over every event camera).
    static Engine::SceneObject* Raycast(Engine::Vector2 screenPoint);
    // Event cameras that are active and enabled, highest camera depth first.
    static std::vector<UICamera*> EventCameras();
    // The event camera that renders the layer and listens to it, or null.
    static UICamera* FindCameraForLayer(int32_t layer);
    // Where a collider's centre is on screen, seen by the event camera of its layer.
    static bool ScreenPointOf(const BoxCollider& collider, Engine::Vector2& point);

    static Engine::SceneObject* SelectedObject() { return selected.Get(); }
    static void SetSelectedObject(Engine::SceneObject* object);
    static Engine::SceneObject* HoveredObject() { return hovered.Get(); }
    // The pointer being processed while a notification runs.
    static int32_t CurrentPointerId() { return currentPointer; }
    // Where that pointer is, in screen pixels.
    static Engine::Vector2 CurrentPointerPosition();

    static DelegateList<Engine::SceneObject*, bool> onPress;
    static DelegateList<Engine::SceneObject*> onClick;
    static DelegateList<Engine::SceneObject*, Engine::Vector2> onDrag;
    static DelegateList<Engine::SceneObject*> onDragStart;
    static DelegateList<Engine::SceneObject*> onDragEnd;
    static DelegateList<Engine::SceneObject*, float> onScroll;
    static DelegateList<Engine::SceneObject*, bool> onHover;
    static DelegateList<Engine::SceneObject*, bool> onSelect;

    // Drops every pointer's state and the selection (the static-state reset).
    static void ResetState();

protected:
    void Update() override;

private:
    struct Touch
    {
        Engine::Vector2 position;
        Engine::Vector2 pressPosition;
        Engine::Ref<Engine::SceneObject> pressed;
        bool down = false;
        bool dragStarted = false;
    };

    Engine::SceneObject* RaycastThis(Engine::Vector2 screenPoint, int32_t& depth) const;
    static void Process(const PointerEvent& event);
    static void SetHovered(Engine::SceneObject* object);

    std::vector<std::weak_ptr<InputGate>> _gates;

    static std::map<int32_t, Touch> touches;
    static Engine::Ref<Engine::SceneObject> selected;
    static Engine::Ref<Engine::SceneObject> hovered;
    static int32_t currentPointer;
    static int64_t processedFrame;
};
}  // namespace Toolkit
