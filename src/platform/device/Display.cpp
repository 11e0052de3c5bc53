/*
 * Stores a screen size and cut-out insets and derives the usable rectangle from them on request.
 * The setters raise negative input to 0, but they do not check insets against the size; SafeArea
 * handles insets larger than the screen.
 */
#include "platform/device/Display.h"

#include <algorithm>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
struct State
{
    int32_t width = 1080;
    int32_t height = 1920;
    Display::Insets insets;
};

State state;

STATIC_STATE_RESET(Display, [] { state = State{}; });
}  // namespace

int32_t Display::Width()
{
    return state.width;
}

int32_t Display::Height()
{
    return state.height;
}

void Display::SetSize(int32_t width, int32_t height)
{
    state.width = std::max(width, 0);
    state.height = std::max(height, 0);
}

bool Display::HasCutout()
{
    // One non-zero inset on any edge is enough.
    return !(state.insets == Insets{});
}

Display::Insets Display::CutoutInsets()
{
    return state.insets;
}

void Display::SetCutoutInsets(Insets insets)
{
    insets.top = std::max(insets.top, 0);
    insets.bottom = std::max(insets.bottom, 0);
    insets.left = std::max(insets.left, 0);
    insets.right = std::max(insets.right, 0);
    state.insets = insets;
}

Display::Rect Display::SafeArea()
{
    // Widened to 64 bits because two large insets could overflow 32-bit arithmetic.
    const auto width = static_cast<int64_t>(state.width) - state.insets.left - state.insets.right;
    const auto height = static_cast<int64_t>(state.height) - state.insets.top - state.insets.bottom;
    // The origin is at the bottom left, so y is the bottom inset. On 1080 × 1920 with top 80 and
    // bottom 40 this gives x 0, y 40, width 1080 and height 1800.
    return {static_cast<float>(state.insets.left), static_cast<float>(state.insets.bottom),
            static_cast<float>(std::max<int64_t>(width, 0)),
            static_cast<float>(std::max<int64_t>(height, 0))};
}
}  // namespace Device
