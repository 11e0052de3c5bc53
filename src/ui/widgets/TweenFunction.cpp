/*
 * Registers the tween that hands its samples to a delegate list.
 */
#include "ui/widgets/TweenFunction.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenFunction);
