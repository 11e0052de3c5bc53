/*
 * Serves the display size from values shared by the whole file, filled by the first query and
 * replaced on each invalidation.
 */
#include "ui/screen/Screen.h"

#include "platform/core/StaticState.h"
#include "platform/widgets/Display.h"

namespace
{
bool cached = false;
int32_t cachedWidth = 0;
int32_t cachedHeight = 0;

void EnsureCached()
{
    if (!cached)
        Screen::InvalidateScreenSizeCache();
}

// Clearing the flag is enough, as both sizes are read again before their next use.
STATIC_STATE_RESET(UiScreen, [] { cached = false; });
}  // namespace

void Screen::InvalidateScreenSizeCache()
{
    // Reads the new size at once instead of only marking the old one stale.
    cachedWidth = Toolkit::Display::Width();
    cachedHeight = Toolkit::Display::Height();
    cached = true;
}

int32_t Screen::width()
{
    EnsureCached();
    return cachedWidth;
}

int32_t Screen::nativeHeight()
{
    EnsureCached();
    return cachedHeight;
}

int32_t Screen::height()
{
    EnsureCached();
    return cachedHeight - bottomOffset() - topOffset();
}

float Screen::Aspect()
{
    const int32_t h = height();
    return h > 0 ? static_cast<float>(width()) / static_cast<float>(h) : 0.0f;
}
