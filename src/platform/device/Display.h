#pragma once

#include <cstdint>

namespace Device
{
// The device's display as the host reports it: the pixel size and the display cut-outs, given
// as the insets they take from each edge. Settable; by default a 1080 × 1920 portrait screen
// without cut-outs.
class Display
{
public:
    struct Insets
    {
        int32_t top = 0;
        int32_t bottom = 0;
        int32_t left = 0;
        int32_t right = 0;

        bool operator==(const Insets&) const = default;
    };
    // A rectangle in pixels whose origin is the bottom-left corner.
    struct Rect
    {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;

        bool operator==(const Rect&) const = default;
    };

    static int32_t Width();
    static int32_t Height();
    static void SetSize(int32_t width, int32_t height);

    static bool HasCutout();
    static Insets CutoutInsets();
    static void SetCutoutInsets(Insets insets);
    // The screen less the insets (never negative).
    static Rect SafeArea();
};
}  // namespace Device
