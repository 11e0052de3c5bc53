/*
 * Holds one screen size for the whole program in two file-level integers; SetSize raises each to
 * at least 1, and a static-state reset goes back through it.
 */
#include "platform/widgets/Display.h"

#include <algorithm>

#include "platform/core/StaticState.h"

namespace Toolkit
{
namespace
{
constexpr int32_t DefaultWidth = 750;
constexpr int32_t DefaultHeight = 1334;
int32_t width = DefaultWidth;
int32_t height = DefaultHeight;

STATIC_STATE_RESET(ToolkitDisplay, [] { Display::SetSize(DefaultWidth, DefaultHeight); });
}  // namespace

int32_t Display::Width()
{
    return width;
}

int32_t Display::Height()
{
    return height;
}

void Display::SetSize(int32_t w, int32_t h)
{
    width = std::max(w, 1);
    height = std::max(h, 1);
}
}  // namespace Toolkit
