/*
 * Declares a tween for a panel's scroll position, whose ends can be taken from the panel or
 * applied to it through value and setValue. Both look the panel up on each call, so no reference
 * to it is held between samples.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UITexture.h"
#include "platform/widgets/UITweener.h"
#include "ui/controls/UIListBox.h"

// The scroll position of the panel on the object (clamped); a write within 1e-5 of the last
// is skipped.
class TweenScrollPosition : public Toolkit::UITweener
{
public:
    Engine::Vector2 from;
    Engine::Vector2 to;

    static void DescribeFields(Toolkit::FieldList& fields);
    // Reuses the object's tween of this type or adds one, and returns null if that fails. The run
    // starts at the current scroll position.
    static TweenScrollPosition* Begin(Engine::SceneObject& object, float duration, Engine::Vector2 target);

    Engine::Vector2 value() const;
    void setValue(Engine::Vector2 v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    // The value setValue compares with; Begin sets it to the start of the new run.
    Engine::Vector2 lastValue;
};
