#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/UITweener.h"

// Holds an animation at its first frame through the tween's delay and duration and starts it
// when the tween finishes.
class TweenAnimationDelay : public Toolkit::UITweener
{
public:
    Engine::Ref<Toolkit::Animation> Animation;

    static void DescribeFields(Toolkit::FieldList& fields);
    void SetStartToCurrentValue() override { Sample(0, false); }

protected:
    void Start() override;
    void OnUpdate(float factor, bool finished) override;
};
