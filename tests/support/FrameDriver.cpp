#include "support/FrameDriver.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"

namespace TestSupport
{
FrameDriver::FrameDriver() : _clock(std::make_shared<Engine::ManualClock>())
{
    Engine::Time::SetClock(_clock);
    Engine::Application::SetPersistentDataPath(_dataDir.Path().string());
}

FrameDriver::~FrameDriver() = default;

void FrameDriver::RunFrames(int32_t count, double frameTime)
{
    for (int32_t i = 0; i < count; ++i)
    {
        _clock->Advance(frameTime);
        Engine::FrameLoop::Step();
    }
}

void FrameDriver::RunFor(double seconds, double frameTime)
{
    const double end = _clock->Seconds() + seconds;
    // A small tolerance keeps 0.1 s at 1/60 s frames from taking one frame too many.
    while (_clock->Seconds() + 1e-9 < end)
        RunFrames(1, frameTime);
}

bool FrameDriver::RunUntil(const std::function<bool()>& condition, int32_t maxFrames, double frameTime)
{
    for (int32_t i = 0; i < maxFrames; ++i)
    {
        if (condition())
            return true;
        RunFrames(1, frameTime);
    }
    if (condition())
        return true;
    ADD_FAILURE() << "condition still false after " << maxFrames << " frames";
    return false;
}

void FrameDriver::Pause(bool paused)
{
    Engine::Application::SetPaused(paused);
}

void FrameDriver::Focus(bool focused)
{
    Engine::Application::SetFocused(focused);
}

void FrameDriver::Quit()
{
    Engine::Application::Quit();
}
}  // namespace TestSupport
