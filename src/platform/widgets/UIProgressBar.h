#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
// A bar with a value 0..1: the foreground widget shows the filled part (a filled sprite by its
// fill amount, any other widget by its draw region), an optional thumb sits at the end of the
// fill. `numberOfSteps` > 1 snaps the value to that many positions.
class UIProgressBar : public Engine::Behaviour
{
public:
    enum class FillDirection : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };

    Engine::Ref<Engine::SceneObject> thumb;
    Engine::Ref<UIWidget> mBG;
    Engine::Ref<UIWidget> mFG;
    float mValue = 1;
    FillDirection mFill = FillDirection::LeftToRight;
    int32_t numberOfSteps = 0;
    // Added to the thumb's local position after it is placed.
    Engine::Vector3 thumbOffset;

    static void DescribeFields(FieldList& fields);

    float Value() const;
    // Clamped to 0..1; redraws and raises onChange when it changed.
    virtual void SetValue(float value);
    FillDirection GetFillDirection() const { return mFill; }
    void SetFillDirection(FillDirection fill);
    bool IsHorizontal() const
    {
        return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft;
    }
    bool IsInverted() const
    {
        return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom;
    }
    UIWidget* ForegroundWidget() const { return mFG.Get(); }
    UIWidget* BackgroundWidget() const { return mBG.Get(); }

    // Redraws the foreground and places the thumb for the current value.
    virtual void ForceUpdate();

    DelegateList<> onChange;
    // The bar whose onChange handlers are running, or null.
    static UIProgressBar* current;

protected:
    void Start() override;
    // The start hook: redraws once.
    virtual void OnStart() { ForceUpdate(); }
    // The value for a world point along the bar (0 at the start of the fill).
    float LocalToValue(Engine::Vector3 worldPoint) const;
};
}  // namespace Toolkit
