/*
 * Shifts both ends of a position tween down by the screen height as the object wakes.
 */
#include "ui/widgets/TweenScreenBottomPosition.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "rules/HelperWidget.h"
#include "ui/panels/PanelManager.h"
#include "ui/screen/Screen.h"

TOOLKIT_COMPONENT(TweenScreenBottomPosition);

void TweenScreenBottomPosition::Awake()
{
    // A screen 1920 high at a scale of 2 gives 960, so a configured y of 100 becomes -860.
    const int32_t h = MathEx::ToInt32(static_cast<double>(Screen::height()) /
                                      static_cast<double>(PanelManager::CurrentScale()));
    // With x and z equal at both ends, the motion is purely vertical.
    from.x = to.x;
    from.z = to.z;
    from.y -= static_cast<float>(h);
    to.y -= static_cast<float>(h);
}
