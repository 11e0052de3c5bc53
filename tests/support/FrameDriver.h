#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/ManualClock.h"
#include "support/TempDir.h"

namespace TestSupport
{
// Drives the engine by hand: installs a manual clock, gives the application a fresh data folder,
// and runs frames on request. Each frame advances the clock by the frame time, then steps.
class FrameDriver
{
public:
    static constexpr double DefaultFrameTime = 1.0 / 60.0;

    FrameDriver();
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    Engine::ManualClock& Clock() { return *_clock; }
    const std::filesystem::path& DataPath() const { return _dataDir.Path(); }

    void RunFrames(int32_t count, double frameTime = DefaultFrameTime);
    // Frames of frameTime until at least `seconds` have passed.
    void RunFor(double seconds, double frameTime = DefaultFrameTime);
    // Runs frames until the condition holds, checking it before each frame. Fails the current
    // test and returns false when maxFrames run out.
    bool RunUntil(const std::function<bool()>& condition, int32_t maxFrames = 600,
                  double frameTime = DefaultFrameTime);

    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();

private:
    std::shared_ptr<Engine::ManualClock> _clock;
    TempDir _dataDir;
};
}  // namespace TestSupport
