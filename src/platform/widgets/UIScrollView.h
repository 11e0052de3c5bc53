#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/IDragScrollViewReceiver.h"

namespace Toolkit
{
class UIPanel;

// Scrolls the content of the clipping panel on its object by dragging and the wheel: a move
// shifts the panel's transform and moves its clip offset the other way, so the clip region
// stays on screen while the content slides under it. After a release the content keeps its
// momentum (with Momentum effects) and springs back inside the region (MomentumAndSpring with
// restrictWithinPanel).
class UIScrollView : public Engine::Behaviour, public IDragScrollViewReceiver
{
public:
    enum class Movement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Unrestricted = 2,
        Custom = 3,
    };
    enum class DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    float scrollWheelFactor = 0.25f;
    float momentumAmount = 35;
    Engine::Vector2 customMovement{1, 0};

    static void DescribeFields(FieldList& fields);

    UIPanel* Panel() const;
    // The content's box in the panel's space.
    Engine::Bounds ContentBounds() const;
    // Moves the content by an offset in the panel's space.
    void MoveRelative(Engine::Vector3 offset);
    // How far the content must move to lie inside the clip region; zero when it does.
    Engine::Vector3 ConstrainOffset() const;
    // Moves the content inside the clip region (at once, or springing in over the next frames).
    bool RestrictWithinBounds(bool instant);
    // Places the content at fractions (0..1) of its scrollable range on each axis.
    void SetDragAmount(float x, float y);
    void ResetPosition() { SetDragAmount(0, 0); }
    bool IsDragging() const { return _pressed && _dragStarted; }
    Engine::Vector3 CurrentMomentum() const { return _momentum; }

    void Press(bool pressed);
    // A drag by a screen delta in pixels.
    void Drag(Engine::Vector2 screenDelta);
    void Scroll(float delta);

    bool SuspendReceiver() const override { return false; }
    bool Propagate() const override { return false; }
    ScrollVariantType ScrollVariant() const override;
    void ReceiverPress(bool pressed) override { Press(pressed); }
    void ReceiverDrag(Engine::Vector2 delta) override { Drag(delta); }
    void ReceiverScroll(float delta) override { Scroll(delta); }

    DelegateList<> onDragStarted;
    DelegateList<> onDragFinished;
    DelegateList<> onStoppedMoving;

protected:
    void LateUpdate() override;

private:
    Engine::Vector3 Constrain(Engine::Vector3 offset) const;
    Engine::Vector3 ScreenToPanel(Engine::Vector2 screenDelta) const;

    bool _pressed = false;
    bool _dragStarted = false;
    bool _springing = false;
    bool _moving = false;
    Engine::Vector3 _momentum;
};
}  // namespace Toolkit
