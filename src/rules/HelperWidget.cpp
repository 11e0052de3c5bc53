#include "rules/HelperWidget.h"

#include "platform/widgets/UIWidget.h"

namespace Helper
{
Engine::Vector3 GetWidgetPosition(const Toolkit::UIWidget& widget)
{
    return GetWidgetPosition(widget, widget.Width(), widget.Height());
}

Engine::Vector3 GetWidgetPosition(const Toolkit::UIWidget& widget, int32_t width, int32_t height)
{
    const auto pivot = static_cast<int32_t>(widget.GetPivot());
    const int32_t column = pivot % 3;
    const int32_t row = pivot / 3;
    const int32_t x = column == 0 ? 0 : (column == 1 ? width / 2 : width);
    const int32_t y = row == 0 ? 0 : (row == 1 ? -(height / 2) : -height);
    return {static_cast<float>(x), static_cast<float>(y), 0};
}
}  // namespace Helper
