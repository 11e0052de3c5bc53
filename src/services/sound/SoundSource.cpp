/*
 * Plays one clip on a platform audio source and reports when it has run to its end. Play starts a
 * routine that waits for the clip's length, then clears the clip and runs the callback; Stop
 * cancels that wait. The end is therefore known from a timer, not from asking the platform source.
 * Play needs a clip set beforehand, and since the end of a sound clears it, playing again needs
 * SetClip again.
 */
#include "services/sound/SoundSource.h"

#include <random>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"

namespace Social::Sound
{
namespace
{
std::string NewGuid()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i)
    {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            text.push_back('-');
        uint64_t digit = random() & 15u;
        // The digit at 16 keeps two random bits: a drawn 7 becomes 8 | 3 = 11, written as b.
        if (i == 12)
            digit = 4;  // version 4
        else if (i == 16)
            digit = 8 | (digit & 3u);  // variant 10xx
        text.push_back(Digits[digit]);
    }
    return text;
}
}  // namespace

SoundSource::SoundSource() : _guid(NewGuid()) {}

std::string SoundSource::UniqueID() const
{
    return std::to_string(InstanceId());
}

Audio::AudioSource* SoundSource::Source()
{
    // Every source of every group sits on the same object, so each adds a platform source of its
    // own rather than looking one up.
    if (!_source && Owner())
        _source = Owner()->AddComponent<Audio::AudioSource>();
    return _source.Get();
}

// Goes through Source(), as the accessors below do, so even a read can add the platform source.
// Without one, reads give null, 0 or false and writes are dropped.
Audio::AudioClipPtr SoundSource::Clip()
{
    Audio::AudioSource* source = Source();
    return source ? source->Clip() : nullptr;
}

void SoundSource::SetClip(Audio::AudioClipPtr clip)
{
    if (Audio::AudioSource* source = Source())
        source->SetClip(std::move(clip));
}

float SoundSource::Time()
{
    Audio::AudioSource* source = Source();
    return source ? source->Time() : 0.f;
}

void SoundSource::SetTime(float seconds)
{
    if (Audio::AudioSource* source = Source())
        source->SetTime(seconds);
}

bool SoundSource::Loop()
{
    Audio::AudioSource* source = Source();
    return source && source->Loop();
}

void SoundSource::SetLoop(bool loop)
{
    if (Audio::AudioSource* source = Source())
        source->SetLoop(loop);
}

int32_t SoundSource::Priority()
{
    Audio::AudioSource* source = Source();
    return source ? source->Priority() : 0;
}

void SoundSource::SetPriority(int32_t priority)
{
    if (Audio::AudioSource* source = Source())
        source->SetPriority(priority);
}

float SoundSource::Volume()
{
    Audio::AudioSource* source = Source();
    return source ? source->Volume() : 0.f;
}

void SoundSource::SetVolume(float volume)
{
    if (Audio::AudioSource* source = Source())
        source->SetVolume(volume);
}

bool SoundSource::IsPlaying()
{
    Audio::AudioSource* source = Source();
    return source && source->IsPlaying();
}

void SoundSource::Pause()
{
    if (Audio::AudioSource* source = Source())
        source->Pause();
}

void SoundSource::Play(std::function<void()> callback)
{
    // An older wait left running would clear the new sound's clip when it ended, so it is
    // cancelled first.
    CancelWait();
    _callback = nullptr;
    Audio::AudioSource* source = Source();
    if (!source || !source->Clip())
        return;
    source->Play();
    _callback = std::move(callback);
    // A looping sound has no end to wait for; its callback is kept but not run.
    if (source->Loop())
        return;
    _wait = StartRoutine(WaitForEnd(source->Clip()->Length()));
}

void SoundSource::Stop()
{
    if (Audio::AudioSource* source = Source())
    {
        source->Stop();
        source->SetClip(nullptr);
    }
    CancelWait();
    _callback = nullptr;
}

Engine::Routine SoundSource::WaitForEnd(double seconds)
{
    co_await Engine::Seconds(seconds);
    // The handle is dropped before the callback runs, because a callback that calls Play would
    // otherwise make CancelWait stop this very routine.
    _wait = {};
    SoundPlayedHandler();
}

void SoundSource::SoundPlayedHandler()
{
    SetClip(nullptr);
    // Moved to a local first, so the callback can call Play on this source and store a new
    // callback without destroying the one that is running.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback)
        callback();
}

void SoundSource::CancelWait()
{
    if (_wait)
        StopRoutine(_wait);
    _wait = {};
}
}  // namespace Social::Sound
