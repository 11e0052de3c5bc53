#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace Engine
{
class IClock;

// The engine's time, read from one IClock. Frame values are fixed at the start of each frame by
// the frame loop; the real-time values read the clock on every call. After a static-state reset
// the clock is a fresh SystemClock and every counter is zero; tests install a ManualClock.
class Time
{
public:
    // Seconds of the current frame, scaled by TimeScale. The first frame counts from the moment
    // the clock was installed.
    static double DeltaTime();
    static double UnscaledDeltaTime();
    // Scaled seconds up to the start of the current frame (the sum of DeltaTime).
    static double TimeSinceStart();
    // Unscaled seconds from the clock's installation to the start of the current frame.
    static double UnscaledTime();
    // Seconds from the clock's installation to now.
    static double RealtimeSinceStartup();

    // 1 by default; applies from the next frame. A negative scale is refused (logged).
    static double TimeScale();
    static void SetTimeScale(double scale);

    // Frames completed: 0 during the first frame, 1 after it.
    static int64_t FrameCount();

    // -1 (the default) means the platform's own rate: 30 frames a second, as on a phone.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t framesPerSecond);

    static std::chrono::system_clock::time_point UtcNow();
    static std::chrono::local_time<std::chrono::system_clock::duration> Now();
    static std::chrono::seconds UtcOffset();

    // Real time goes on from the last frame's UnscaledTime on the new clock; a null clock is
    // refused (logged).
    static void SetClock(std::shared_ptr<IClock> clock);
    static std::shared_ptr<IClock> Clock();

private:
    friend class FrameLoop;
    static void BeginFrame();
    static void EndFrame();
};
}  // namespace Engine
