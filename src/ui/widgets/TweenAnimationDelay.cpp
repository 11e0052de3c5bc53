/*
 * Uses a tween as a timer for an animation: a sample at factor 0 poses the clip on its first
 * frame, samples in between leave it alone, and the finishing sample plays it.
 */
#include "ui/widgets/TweenAnimationDelay.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenAnimationDelay);

void TweenAnimationDelay::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("Animation", &TweenAnimationDelay::Animation);
}

void TweenAnimationDelay::Start()
{
    if (!Animation)
        Animation = GetComponent<Toolkit::Animation>();
    if (!Animation)
        Animation = GetComponentInChildren<Toolkit::Animation>();
    // Playing automatically would start the clip before the tween is over.
    if (Toolkit::Animation* animation = Animation.Get())
        animation->playAutomatically = false;
    Sample(0, false);
    Step();
}

void TweenAnimationDelay::OnUpdate(float factor, bool finished)
{
    Toolkit::Animation* animation = Animation.Get();
    if (!animation || !animation->clip)
        return;
    const std::string& name = animation->clip->Name();
    if (finished)
    {
        animation->Stop();
        animation->Play(name);
    }
    else if (factor == 0)
    {
        if (auto* state = animation->GetState(name))
            state->time = 0;
        // Play makes the state active so that Sample can apply time 0 to the object; Stop then
        // keeps the clip from running on.
        animation->Play(name);
        animation->Sample();
        animation->Stop();
    }
}
