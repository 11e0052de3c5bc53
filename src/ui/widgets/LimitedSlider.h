#pragma once

#include <array>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/UISlider.h"
#include "ui/widgets/UISprite.h"

// A slider whose value cannot pass a maximum below 1, with a limiter sprite marking it.
class LimitedSlider : public Toolkit::UISlider
{
public:
    static void DescribeFields(Toolkit::FieldList& fields);

    // Clamped into 0..maxValue while isClampedByLimit.
    void SetValue(float value) override;
    float MaxValue() const { return mMaxValue; }
    // Stores the maximum, clamps the value to it and places the limiter.
    void SetMaxValue(float value);
    void ForceUpdate() override;

    void UpdateLimitedPosition();
    void UpdateLimiter();
    // The corners (bottom-left, top-left, top-right, bottom-right) of the widget the limiter
    // runs along, moved in by its border, in world space; false without one.
    bool GetCornersForLimiter(std::array<Engine::Vector3, 4>& corners) const;
    void SetLimiterPosition(Engine::Vector3 worldPosition);

    float mMaxValue = 1;
    Engine::Ref<UISprite> mLimitedSprite;
    Engine::Vector3 mLimitedOffset;
    bool mExtLimiterPosition = false;
    bool isClampedByLimit = true;

protected:
    void OnStart() override;
};
