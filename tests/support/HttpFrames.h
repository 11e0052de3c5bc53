#pragma once

#include <cstdint>
#include <functional>

#include "support/FrameDriver.h"

namespace TestSupport
{
// Runs frames of `frameTime` until the condition holds, letting the HTTP client wait up to 10 ms
// of real time for network activity between frames; a failure of the current test after
// maxFrames (about 5 s of real waiting by default). The small frame time keeps the engine clock,
// which judges time-outs and stalls, from moving on much while real bytes travel.
bool RunUntilHttp(FrameDriver& driver, const std::function<bool()>& condition, int32_t maxFrames = 500,
                  double frameTime = 0.001);
}  // namespace TestSupport
