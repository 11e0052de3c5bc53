#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/IDragScrollViewReceiver.h"
#include "platform/widgets/IEventReceiver.h"

// Passes the press, drag and wheel events of its object on to the scrolling containers above
// it: the receivers on its object and its ancestors, nearest first, found on the first event
// and kept. A suspended receiver is skipped; after serving one, the next is served only while
// the served one propagates.
class UIDragScrollView : public Engine::Behaviour, public Toolkit::IEventReceiver
{
public:
    using Receiver = Toolkit::IDragScrollViewReceiver;

    void OnPress(bool pressed) override;
    void OnDrag(Engine::Vector2 delta) override;
    void OnScroll(float delta) override;

    // Serves the receivers of the sequence in order (see above).
    void ForEachReceiver(const std::function<void(Receiver&)>& serve);
    // The receiver for wheel steps: the first of the sequence that scrolls vertically, else
    // the first of the sequence; null when there is none.
    Receiver* GetVerticalScrollOrFirst();

    static void UpdateReceiver(Receiver& receiver, bool isPress, bool pressed);
    static void DragReceiver(Receiver& receiver, Engine::Vector2 delta) { receiver.ReceiverDrag(delta); }
    static void ScrollReceiver(Receiver& receiver, float delta);

private:
    struct Found
    {
        // A receiver that was destroyed since is skipped.
        Engine::Ref<Engine::Component> component;
        Receiver* receiver;
    };
    bool Collect();

    std::optional<std::vector<Found>> _receivers;
};
