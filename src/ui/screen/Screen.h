#pragma once

#include <cstdint>

// The screen as the interface sees it: the device's pixel size, cached until
// InvalidateScreenSizeCache reads it again (the panel manager does so every frame), and the
// height left for the interface once the safe-area insets are taken off.
class Screen
{
public:
    static int32_t width();
    static int32_t nativeWidth() { return width(); }
    static int32_t nativeHeight();
    // The cached height less the top and bottom insets of the active safe-area manager (none
    // yet: 0 each).
    static int32_t height();
    static int32_t topOffset() { return 0; }
    static int32_t bottomOffset() { return 0; }
    // width / height, the insets counted; 0 when no height is left.
    static float Aspect();
    static bool IsPadAspect() { return Aspect() > IPadAspectThreshold; }
    static void InvalidateScreenSizeCache();

    static constexpr float IPadAspectThreshold = 0.65f;
};
