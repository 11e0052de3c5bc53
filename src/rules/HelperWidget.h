#pragma once

#include <cstdint>

#include "platform/engine/Vector3.h"

namespace Toolkit
{
class UIWidget;
}

// Widget geometry helpers.
namespace Helper
{
// Where the widget's pivot is, measured from its top-left corner with y pointing up: x 0, w/2
// or w for the left, centre and right columns, y 0, -(h/2) or -h for the top, middle and bottom
// rows (halves by whole-number division); z 0. The widget's own size unless one is given.
Engine::Vector3 GetWidgetPosition(const Toolkit::UIWidget& widget);
Engine::Vector3 GetWidgetPosition(const Toolkit::UIWidget& widget, int32_t width, int32_t height);
}  // namespace Helper
