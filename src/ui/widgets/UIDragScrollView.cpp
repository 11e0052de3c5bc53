/*
 * Finds the receivers by walking from the owner up through its parents and sends input to them in
 * that order. Collect builds the list once, ForEachReceiver applies the skip and propagate rules,
 * and OnPress and OnDrag serve through it. OnScroll uses the same walk to pick the one receiver
 * that gets the wheel step.
 */
#include "ui/widgets/UIDragScrollView.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIDragScrollView);

bool UIDragScrollView::Collect()
{
    if (!IsActiveAndEnabled())
        return false;
    if (!_receivers)
    {
        _receivers.emplace();
        for (Engine::SceneObject* object = Owner(); object; object = object->Parent())
        {
            for (size_t i = 0; i < object->ComponentCount(); ++i)
            {
                Engine::Component* component = object->ComponentAt(i);
                if (auto* receiver = dynamic_cast<Receiver*>(component))
                    _receivers->push_back({Engine::Ref<Engine::Component>(component), receiver});
            }
        }
    }
    return !_receivers->empty();
}

void UIDragScrollView::ForEachReceiver(const std::function<void(Receiver&)>& serve)
{
    if (!Collect())
        return;
    // The loop runs on a copy, so a change to _receivers while one is served cannot break the
    // iteration.
    const std::vector<Found> receivers = *_receivers;
    for (const Found& found : receivers)
    {
        if (!found.component)
            continue;
        if (found.receiver->SuspendReceiver())
            continue;
        serve(*found.receiver);
        // The raw pointer may be used only while the Ref beside it is still set, and serving can
        // destroy the component, hence the second test.
        if (!found.component || !found.receiver->Propagate())
            break;
    }
}

UIDragScrollView::Receiver* UIDragScrollView::GetVerticalScrollOrFirst()
{
    Receiver* first = nullptr;
    Receiver* vertical = nullptr;
    // The search obeys the propagate rule too: a vertical receiver further up is found only if
    // those served before it propagate.
    ForEachReceiver(
        [&](Receiver& r)
        {
            if (!first)
                first = &r;
            const auto variant = r.ScrollVariant();
            if (!vertical && (variant == Toolkit::ScrollVariantType::Vertical ||
                              variant == Toolkit::ScrollVariantType::Both))
                vertical = &r;
        });
    return vertical ? vertical : first;
}

void UIDragScrollView::UpdateReceiver(Receiver& receiver, bool isPress, bool pressed)
{
    if (isPress)
        receiver.ReceiverPress(pressed);
}

void UIDragScrollView::ScrollReceiver(Receiver& receiver, float delta)
{
    receiver.ReceiverPress(true);
    receiver.ReceiverPress(false);
    receiver.ReceiverScroll(delta);
}

void UIDragScrollView::OnPress(bool pressed)
{
    ForEachReceiver([pressed](Receiver& r) { UpdateReceiver(r, true, pressed); });
}

void UIDragScrollView::OnDrag(Engine::Vector2 delta)
{
    ForEachReceiver([delta](Receiver& r) { DragReceiver(r, delta); });
}

void UIDragScrollView::OnScroll(float delta)
{
    if (Receiver* receiver = GetVerticalScrollOrFirst())
        ScrollReceiver(*receiver, delta);
}
