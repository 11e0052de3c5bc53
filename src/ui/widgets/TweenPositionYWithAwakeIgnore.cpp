/*
 * Drops samples until PlayForward has been called once, so earlier ones cannot shift the object.
 */
#include "ui/widgets/TweenPositionYWithAwakeIgnore.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenPositionYWithAwakeIgnore);

void TweenPositionYWithAwakeIgnore::PlayForward()
{
    // Set first, so that a sample taken inside the base call gets through.
    _isInitialized = true;
    TweenPositionY::PlayForward();
}

void TweenPositionYWithAwakeIgnore::OnUpdate(float factor, bool finished)
{
    if (_isInitialized)
        TweenPositionY::OnUpdate(factor, finished);
}
