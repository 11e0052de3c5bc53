#pragma once

#include <cstdint>

#include "platform/engine/Routine.h"

// A wait of a number of frames: `co_await WaitForFrames(n)` resumes n frames later (at once for
// 0 or less). The engine asks KeepWaiting once when the wait begins and then once a frame.
class WaitForFrames
{
public:
    explicit WaitForFrames(int32_t frames) : _frames(frames) {}

    // Takes the count, counts one down and answers whether the taken count was above 0.
    bool KeepWaiting() { return _frames-- > 0; }

    auto operator co_await()
    {
        return Engine::Until([this] { return !KeepWaiting(); });
    }

private:
    int32_t _frames;
};
