/*
 * Turns queued pointer events into notifications for scene objects. Update drains the queue once a
 * frame, and Process advances the record of the event's pointer, using Raycast to find the object
 * concerned. Hover and selection change through their setters, and Notify delivers to the object's
 * receivers before the global event. Pointer records, hover and selection are static, so all event
 * cameras share them. Objects are kept as Refs and looked up again between notifications, because
 * a handler may destroy them.
 */
#include "platform/widgets/UICamera.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/IEventReceiver.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UICamera);

std::map<int32_t, UICamera::Touch> UICamera::touches;
Engine::Ref<Engine::SceneObject> UICamera::selected;
Engine::Ref<Engine::SceneObject> UICamera::hovered;
int32_t UICamera::currentPointer = 0;
int64_t UICamera::processedFrame = -1;
DelegateList<Engine::SceneObject*, bool> UICamera::onPress;
DelegateList<Engine::SceneObject*> UICamera::onClick;
DelegateList<Engine::SceneObject*, Engine::Vector2> UICamera::onDrag;
DelegateList<Engine::SceneObject*> UICamera::onDragStart;
DelegateList<Engine::SceneObject*> UICamera::onDragEnd;
DelegateList<Engine::SceneObject*, float> UICamera::onScroll;
DelegateList<Engine::SceneObject*, bool> UICamera::onHover;
DelegateList<Engine::SceneObject*, bool> UICamera::onSelect;

namespace
{
STATIC_STATE_RESET(ToolkitUICamera, [] { UICamera::ResetState(); });

// Logs and swallows whatever a handler throws, so the receivers and events after it still run.
template <class F>
void Guarded(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        Engine::Log::Exception(e.what());
    }
    catch (...)
    {
        Engine::Log::Exception("Unknown exception");
    }
}

// Tells every active and enabled receiver on the object, then the global event; a receiver
// destroyed by an earlier one is skipped.
template <class Call, class Global>
void Notify(Engine::SceneObject* object, Call&& call, Global&& global)
{
    if (!object)
        return;
    Engine::Ref<Engine::SceneObject> target(object);
    // The list is copied before the first call, since a handler that adds or removes components
    // would shift the indices of a live loop.
    std::vector<Engine::Ref<Engine::Component>> components;
    for (size_t i = 0; i < object->ComponentCount(); ++i)
        components.emplace_back(object->ComponentAt(i));
    for (const auto& ref : components)
    {
        Engine::Component* component = ref.Get();
        // Checked just before each call, not while copying, because an earlier receiver may have
        // disabled or destroyed this one.
        if (!component || !component->IsActiveAndEnabled() || component->IsDestroyMarked())
            continue;
        if (auto* receiver = dynamic_cast<IEventReceiver*>(component))
            Guarded([&] { call(*receiver); });
    }
    if (Engine::SceneObject* still = target.Get())
        Guarded([&] { global(still); });
}

int32_t DepthOf(const BoxCollider& collider)
{
    Engine::SceneObject* object = collider.Owner();
    if (auto* widget = object->GetComponent<UIWidget>())
        return widget->RaycastDepth();
    // INT32_MIN marks that no widget was found; it becomes 0, so a bare collider ranks with a
    // widget of raycast depth 0.
    int32_t depth = INT32_MIN;
    for (const UIWidget* widget : object->GetComponentsInChildren<UIWidget>())
        depth = std::max(depth, widget->RaycastDepth());
    return depth == INT32_MIN ? 0 : depth;
}
}  // namespace

void UICamera::DescribeFields(FieldList& fields)
{
    fields.Add("eventReceiverMask", &UICamera::eventReceiverMask);
    fields.Add("dragThreshold", &UICamera::dragThreshold);
}

void UICamera::AddGate(const std::shared_ptr<InputGate>& gate)
{
    if (gate)
        _gates.push_back(gate);
}

void UICamera::RemoveGate(const std::shared_ptr<InputGate>& gate)
{
    // Expired gates are pruned in the same pass, so passing null removes just those.
    std::erase_if(_gates,
                  [&](const std::weak_ptr<InputGate>& g)
                  {
                      auto locked = g.lock();
                      return !locked || locked == gate;
                  });
}

bool UICamera::IsInputAllowed() const
{
    for (const auto& weak : _gates)
    {
        // An expired gate no longer blocks, even before RemoveGate prunes it.
        if (auto gate = weak.lock(); gate && !gate->IsOpen())
            return false;
    }
    return true;
}

Camera* UICamera::GetCamera() const
{
    return Owner()->GetComponent<Camera>();
}

std::vector<UICamera*> UICamera::EventCameras()
{
    std::vector<UICamera*> result;
    for (UICamera* camera : Engine::World::FindObjectsOfType<UICamera>())
    {
        // Code that uses this list dereferences GetCamera() unchecked, so an event camera with no
        // Camera beside it must be left out here.
        if (camera->IsActiveAndEnabled() && camera->GetCamera() && camera->GetCamera()->IsActiveAndEnabled())
            result.push_back(camera);
    }
    // Greater depth sorts first; the stable sort keeps cameras of equal depth in the order they
    // were found.
    std::stable_sort(result.begin(), result.end(),
                     [](const UICamera* a, const UICamera* b)
                     { return a->GetCamera()->depth > b->GetCamera()->depth; });
    return result;
}

UICamera* UICamera::FindCameraForLayer(int32_t layer)
{
    for (UICamera* camera : EventCameras())
    {
        // The mask shift needs a layer from 0 to 31. Layer 5, for example, tests bit 5, whose
        // value is 32.
        if (camera->GetCamera()->RendersLayer(layer) && layer >= 0 && layer < 32 &&
            ((camera->eventReceiverMask >> layer) & 1))
            return camera;
    }
    return nullptr;
}

// Returns false and leaves the point untouched when no event camera serves the collider's layer.
bool UICamera::ScreenPointOf(const BoxCollider& collider, Engine::Vector2& point)
{
    UICamera* camera = FindCameraForLayer(collider.Owner()->Layer());
    if (!camera)
        return false;
    const Engine::Vector3 screen = camera->GetCamera()->WorldToScreenPoint(collider.WorldCenter());
    point = screen.XY();
    return true;
}

Engine::SceneObject* UICamera::RaycastThis(Engine::Vector2 screenPoint, int32_t& depth) const
{
    const Camera* camera = GetCamera();
    const Engine::Transform& ct = camera->Owner()->GetTransform();
    // A layer must be set in both masks; the default receiver mask of -1 has every bit set and
    // leaves the choice to the culling mask.
    const int32_t mask = camera->cullingMask & eventReceiverMask;
    BoxCollider* best = nullptr;
    int32_t bestDepth = INT32_MIN;
    for (BoxCollider* collider : Engine::World::FindObjectsOfType<BoxCollider>())
    {
        if (!collider->IsActiveAndEnabled() || collider->IsDestroyMarked())
            continue;
        Engine::SceneObject* object = collider->Owner();
        const int32_t layer = object->Layer();
        if (layer < 0 || layer >= 32 || !((mask >> layer) & 1))
            continue;
        const UIWidget* own = object->GetComponent<UIWidget>();
        // A collider without its own widget borrows the panel offset of a widget above it, so that
        // it is tested where the panel draws it.
        const UIWidget* drawn = own ? own : object->GetComponentInParent<UIWidget>();
        const Engine::Vector3 offset = drawn ? drawn->PanelOffset() : Engine::Vector3();
        const Engine::Vector3 center = object->GetTransform().TransformPoint(collider->center) + offset;
        // Distance along the camera's forward axis puts the screen point on the plane through the
        // collider's centre. With the camera at z = -10 facing +z and a centre at z = 2, the
        // distance is 12.
        const float distance = Engine::Vector3::Dot(center - ct.Position(), ct.Forward());
        const Engine::Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, distance});
        if (!collider->Contains2D(world, offset))
            continue;
        if (own && own->FinalAlpha() < 0.001f)
            continue;
        const UIPanel* panel = object->GetComponentInParent<UIPanel>(true);
        if (panel && !panel->IsVisible(world))
            continue;
        const int32_t d = DepthOf(*collider);
        // The >= lets a later collider win a tie: with depths 1003, 2001 and 2001 in list order,
        // the third is chosen.
        if (!best || d >= bestDepth)
        {
            best = collider;
            bestDepth = d;
        }
    }
    depth = bestDepth;
    return best ? best->Owner() : nullptr;
}

Engine::SceneObject* UICamera::Raycast(Engine::Vector2 screenPoint)
{
    for (UICamera* camera : EventCameras())
    {
        // A closed gate takes out just this camera; those of lower depth are still asked.
        if (!camera->IsInputAllowed())
            continue;
        const Engine::Rect r = camera->GetCamera()->PixelRect();
        if (!r.Contains(screenPoint) && !(screenPoint.x == r.XMax() || screenPoint.y == r.YMax()))
            continue;
        int32_t depth = 0;
        if (Engine::SceneObject* hit = camera->RaycastThis(screenPoint, depth))
            return hit;
    }
    return nullptr;
}

Engine::Vector2 UICamera::CurrentPointerPosition()
{
    auto it = touches.find(currentPointer);
    return it == touches.end() ? Engine::Vector2() : it->second.position;
}

void UICamera::SetSelectedObject(Engine::SceneObject* object)
{
    Engine::SceneObject* previous = selected.Get();
    if (previous == object)
        return;
    // Stored before anyone is told, so handlers that ask for the selected object already get the
    // new one.
    selected = object;
    if (previous)
        Notify(
            previous, [](IEventReceiver& r) { r.OnSelect(false); },
            [](Engine::SceneObject* o) { onSelect.Invoke(o, false); });
    // If a handler of the deselection selected something else, this object is no longer current
    // and must not hear OnSelect(true).
    if (object && selected.Get() == object)
        Notify(
            object, [](IEventReceiver& r) { r.OnSelect(true); },
            [](Engine::SceneObject* o) { onSelect.Invoke(o, true); });
}

void UICamera::SetHovered(Engine::SceneObject* object)
{
    Engine::SceneObject* previous = hovered.Get();
    if (previous == object)
        return;
    hovered = object;
    if (previous)
        Notify(
            previous, [](IEventReceiver& r) { r.OnHover(false); },
            [](Engine::SceneObject* o) { onHover.Invoke(o, false); });
    // As with selection, a handler of OnHover(false) may have changed the hovered object, which
    // cancels this notification.
    if (object && hovered.Get() == object)
        Notify(
            object, [](IEventReceiver& r) { r.OnHover(true); },
            [](Engine::SceneObject* o) { onHover.Invoke(o, true); });
}

void UICamera::Process(const PointerEvent& event)
{
    currentPointer = event.pointerId;
    Touch& touch = touches[event.pointerId];
    // Saved before the position is overwritten, as drag deltas run from event to event: x going
    // from 100 to 112 gives 12.
    const Engine::Vector2 previous = touch.position;
    touch.position = event.position;
    switch (event.kind)
    {
        case PointerEvent::Kind::Down:
        {
            Engine::SceneObject* hit = Raycast(event.position);
            // Hover is settled before the press is sent, so a receiver that handles both ends up
            // pressed.
            SetHovered(hit);
            touch.down = true;
            touch.dragStarted = false;
            touch.pressPosition = event.position;
            touch.pressed = hit;
            if (hit)
                Notify(
                    hit, [](IEventReceiver& r) { r.OnPress(true); },
                    [](Engine::SceneObject* o) { onPress.Invoke(o, true); });
            // Read back through the Ref, since a press handler may have destroyed the object. A
            // press that hit nothing clears the selection.
            SetSelectedObject(touch.pressed.Get());
            break;
        }
        case PointerEvent::Kind::Move:
        {
            if (!touch.down)
            {
                SetHovered(Raycast(event.position));
                break;
            }
            Engine::SceneObject* pressed = touch.pressed.Get();
            if (!pressed)
                break;
            if (!touch.dragStarted)
            {
                // Used when no event camera serves the pressed object's layer.
                float threshold = 40;
                if (UICamera* camera = FindCameraForLayer(pressed->Layer()))
                    threshold = camera->dragThreshold;
                // The length must exceed the threshold: with 40, a move of (30, 40) is 50 long and
                // starts a drag, while exactly 40 does not.
                if ((event.position - touch.pressPosition).Magnitude() > threshold)
                {
                    touch.dragStarted = true;
                    Notify(
                        pressed, [](IEventReceiver& r) { r.OnDragStart(); },
                        [](Engine::SceneObject* o) { onDragStart.Invoke(o); });
                }
            }
            // The move that starts a drag also sends its first OnDrag, after a fresh lookup in
            // case OnDragStart destroyed the object. That delta covers the last step alone: x at
            // 0, 30, then 50 starts the drag with 20.
            if (touch.dragStarted && (pressed = touch.pressed.Get()) != nullptr)
            {
                const Engine::Vector2 delta = event.position - previous;
                Notify(
                    pressed, [delta](IEventReceiver& r) { r.OnDrag(delta); },
                    [delta](Engine::SceneObject* o) { onDrag.Invoke(o, delta); });
            }
            break;
        }
        case PointerEvent::Kind::Up:
        {
            // A release with no press on record sends nothing.
            if (!touch.down)
                break;
            touch.down = false;
            // The press is moved into locals and the record cleared before handlers run, leaving
            // the pointer ready for its next press.
            Engine::Ref<Engine::SceneObject> pressed = touch.pressed;
            const bool dragged = touch.dragStarted;
            touch.pressed = nullptr;
            touch.dragStarted = false;
            // The target is fixed before the release is announced, so a handler that moves or
            // hides things cannot change who gets the drop or click.
            Engine::SceneObject* over = Raycast(event.position);
            Engine::Ref<Engine::SceneObject> overRef(over);
            if (pressed)
                Notify(
                    pressed.Get(), [](IEventReceiver& r) { r.OnPress(false); },
                    [](Engine::SceneObject* o) { onPress.Invoke(o, false); });
            if (dragged && pressed)
                Notify(
                    pressed.Get(), [](IEventReceiver& r) { r.OnDragEnd(); },
                    [](Engine::SceneObject* o) { onDragEnd.Invoke(o); });
            // The target may be the dragged object itself. Drops have no global event, hence the
            // empty callback.
            if (dragged && overRef && pressed)
            {
                Engine::SceneObject* source = pressed.Get();
                Notify(
                    overRef.Get(), [source](IEventReceiver& r) { r.OnDrop(source); },
                    [](Engine::SceneObject*) {});
            }
            if (!dragged && pressed && overRef.Get() == pressed.Get())
                Notify(
                    pressed.Get(), [](IEventReceiver& r) { r.OnClick(); },
                    [](Engine::SceneObject* o) { onClick.Invoke(o); });
            // Cast again, because the handlers above may have changed what lies under the pointer.
            SetHovered(Raycast(event.position));
            break;
        }
        case PointerEvent::Kind::Wheel:
        {
            Engine::SceneObject* hit = Raycast(event.position);
            // Unlike a move, a wheel step refreshes the hover even while the pointer is down.
            SetHovered(hit);
            const float delta = event.delta;
            if (hit)
                Notify(
                    hit, [delta](IEventReceiver& r) { r.OnScroll(delta); },
                    [delta](Engine::SceneObject* o) { onScroll.Invoke(o, delta); });
            break;
        }
    }
}

void UICamera::Update()
{
    // The first event camera to update in a frame processes the events for all of them.
    const int64_t frame = Engine::Time::FrameCount();
    if (processedFrame == frame)
        return;
    // Marked before the events are processed, so another camera's Update in this frame returns
    // early; the starting value of -1 lets frame 0 through.
    processedFrame = frame;
    for (const PointerEvent& event : PointerInput::Take())
        Process(event);
}

// Hover and selection are dropped without an OnHover(false) or OnSelect(false). The global
// handlers go too, so subscribers must add themselves again afterwards.
void UICamera::ResetState()
{
    touches.clear();
    selected.Reset();
    hovered.Reset();
    currentPointer = 0;
    processedFrame = -1;
    onPress.Clear();
    onClick.Clear();
    onDrag.Clear();
    onDragStart.Clear();
    onDragEnd.Clear();
    onScroll.Clear();
    onHover.Clear();
    onSelect.Clear();
}
}  // namespace Toolkit
