#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/FrameDriver.h"

namespace NetTests
{
// Only ever reached when something is wrong.
constexpr std::chrono::milliseconds Patience{5000};

// Waits for the network threads: true as soon as the condition holds, false after the patience.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = Patience)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Runs frames until the condition holds after one, for results that come from the network.
inline bool RunFramesUntil(TestSupport::FrameDriver& driver, const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout = Patience)
{
    return WaitUntil(
        [&]
        {
            driver.RunFrames(1);
            return condition();
        },
        timeout);
}
}  // namespace NetTests
