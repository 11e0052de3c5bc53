/*
 * Stores a new limit before raising Changed, since sound groups read Volume() inside their
 * handlers.
 */
#include "services/sound/VolumeLimiter.h"

#include <cmath>

namespace Social::Sound
{
void VolumeLimiter::SetVolume(float volume)
{
    if (std::fabs(volume - _volume) < THRESHOLD)
        return;
    _volume = volume;
    Changed.Invoke();
}
}  // namespace Social::Sound
