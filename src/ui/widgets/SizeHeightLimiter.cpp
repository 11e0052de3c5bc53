/*
 * Sets the widget's height once, on waking, from the screen height in interface units; later
 * changes of screen or scale are not followed.
 */
#include "ui/widgets/SizeHeightLimiter.h"

#include <algorithm>

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIWidget.h"
#include "ui/panels/PanelManager.h"
#include "ui/screen/Screen.h"

TOOLKIT_COMPONENT(SizeHeightLimiter);

void SizeHeightLimiter::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("MaxHeight", &SizeHeightLimiter::MaxHeight);
    fields.Add("MinHeight", &SizeHeightLimiter::MinHeight);
    fields.Add("ScreenBottomOffset", &SizeHeightLimiter::ScreenBottomOffset);
}

void SizeHeightLimiter::Awake()
{
    auto* widget = GetComponent<Toolkit::UIWidget>();
    if (!widget)
        return;
    const int32_t h = MathEx::ToInt32(static_cast<double>(Screen::height()) /
                                      static_cast<double>(PanelManager::CurrentScale()));
    // The minimum is applied last and wins over both other limits. With h at 960, an offset of 100
    // and a maximum of 800, the height is 800.
    widget->SetHeight(std::max(std::min(MaxHeight, h - ScreenBottomOffset), MinHeight));
}
