#pragma once

#include <cstdint>

namespace Toolkit
{
// The device screen as the toolkit sees it: its size in pixels. Production sets it from the
// host; tests set what they need. 750 × 1334 (a phone held upright) after a static-state reset.
class Display
{
public:
    static int32_t Width();
    static int32_t Height();
    // Sizes below 1 are taken as 1, so no screen ever has an area of 0.
    static void SetSize(int32_t width, int32_t height);
};
}  // namespace Toolkit
