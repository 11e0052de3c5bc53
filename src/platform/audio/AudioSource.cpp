#include "platform/audio/AudioSource.h"

#include <cmath>
#include <utility>

#include "platform/core/MathEx.h"
#include "platform/engine/Time.h"

namespace Audio
{
void AudioSource::SetClip(AudioClipPtr clip)
{
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    _volume = std::isnan(volume) ? 0.f : MathEx::Clamp01(volume);
}

void AudioSource::SetLoop(bool loop)
{
    Settle();
    _loop = loop;
}

void AudioSource::SetPriority(int32_t priority)
{
    _priority = MathEx::Clamp(priority, 0, 256);
}

void AudioSource::Play()
{
    if (!_clip)
        return;
    Settle();
    if (!_loop && _position >= _clip->Length())
        _position = 0;
    _playing = true;
    _paused = false;
    _anchor = Engine::Time::UnscaledTime();
    ++_playCount;
}

void AudioSource::Stop()
{
    _playing = false;
    _paused = false;
    _position = 0;
}

void AudioSource::Pause()
{
    if (!_playing)
        return;
    Settle();
    _playing = false;
    _paused = true;
}

void AudioSource::UnPause()
{
    if (!_paused || !_clip)
        return;
    _paused = false;
    _playing = true;
    _anchor = Engine::Time::UnscaledTime();
}

bool AudioSource::IsPlaying() const
{
    if (!_playing || !_clip)
        return false;
    return _loop || Elapsed() < _clip->Length();
}

float AudioSource::Time() const
{
    if (!_clip)
        return 0.f;
    const double length = _clip->Length();
    const double elapsed = Elapsed();
    if (length <= 0)
        return 0.f;
    if (_loop)
        return static_cast<float>(std::fmod(elapsed, length));
    // A finished clip rewinds, as the platform's does.
    return elapsed >= length && _playing ? 0.f : static_cast<float>(elapsed < length ? elapsed : length);
}

void AudioSource::SetTime(float seconds)
{
    const double length = _clip ? _clip->Length() : 0.0;
    _position = std::isnan(seconds) ? 0.0 : MathEx::Clamp(static_cast<double>(seconds), 0.0, length);
    _anchor = Engine::Time::UnscaledTime();
}

double AudioSource::Elapsed() const
{
    if (!_playing)
        return _position;
    return _position + (Engine::Time::UnscaledTime() - _anchor) * _pitch;
}

void AudioSource::Settle()
{
    if (!_playing || !_clip)
        return;
    double elapsed = Elapsed();
    const double length = _clip->Length();
    if (_loop && length > 0)
        elapsed = std::fmod(elapsed, length);
    if (!_loop && elapsed >= length)
    {
        _playing = false;
        elapsed = 0;
    }
    _position = elapsed;
    _anchor = Engine::Time::UnscaledTime();
}
}  // namespace Audio
