#pragma once

#include "platform/core/Event.h"

namespace Social::Sound
{
// A volume limit. A sound group sounds at the lowest limit attached to it; the switches and the
// fades act only through limiters.
class VolumeLimiter
{
public:
    static constexpr float THRESHOLD = 0.000001f;

    virtual ~VolumeLimiter() = default;

    float Volume() const { return _volume; }
    // A value within THRESHOLD of the current one changes nothing; otherwise Changed is raised.
    void SetVolume(float volume);

    Event<> Changed;

private:
    float _volume = 1.0f;
};
}  // namespace Social::Sound
