/*
 * Turns the height that anchors gave an object into the end point of a vertical tween. The tween
 * is disabled from Awake until the delayed routine has read that height, so its own updates cannot
 * disturb it.
 */
#include "ui/widgets/TweenPositionFromAnchor.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenPositionFromAnchor);

void TweenPositionFromAnchor::Awake()
{
    TweenPositionY::Awake();
    SetEnabled(false);
    _delay.StartRoutine(Delayed());
}

Engine::Routine TweenPositionFromAnchor::Delayed()
{
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    StartFromAnchor();
}

void TweenPositionFromAnchor::StartFromAnchor()
{
    Toolkit::UIRect* rect = mRect.Get();
    // The object may have been marked for destruction during the wait.
    if (!rect || IsDestroyMarked())
        return;
    // Read before the factor is reset and the anchors are released, while the anchored height
    // still stands.
    to = Owner()->GetTransform().LocalPosition().y;
    SetTweenFactor(0);
    for (Toolkit::UIRect::AnchorPoint* anchor :
         {&rect->leftAnchor, &rect->rightAnchor, &rect->topAnchor, &rect->bottomAnchor})
        anchor->target = nullptr;
    rect->ResetAnchors();
    Play(true);
}
