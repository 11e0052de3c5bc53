/*
 * Switches a long-running sound from one track to another. A request normally runs through three
 * stages: the old track fades out, the fade's callback asks the bundle loader for the next clip,
 * and the loader's answer swaps the clip on the source and starts the fade-in. The stages share
 * _currentSound, the track in place, and _loadingSound, the one last asked for; comparing requests
 * with these two drops repeats and answers that arrive too late. Cancelling the fade-out cancels
 * the switch, since its callback then does nothing.
 */
#include "services/sound/AnimatedSound.h"

#include <cmath>
#include <random>
#include <utility>

#include "content/Bundles.h"
#include "platform/engine/Time.h"
#include "services/sound/SoundSource.h"

namespace Social::Sound::SoundAnimations
{
namespace
{
// Clips this short or shorter start at 0 when asked to start at a random place.
constexpr float RandomStartMargin = 5.f;

float RandomPosition(float upTo)
{
    // The generator is seeded once, on the first call, and kept for later ones; the caller passes
    // only a positive upTo.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> distribution(0.f, upTo);
    return distribution(random);
}
}  // namespace

AnimatedSound::AnimatedSound(Engine::SceneObject* root, std::shared_ptr<VolumeLimiter> onOffAnimator,
                             std::function<bool()> init, SoundManagerGroupType groupType)
    : _soundGroup(std::make_unique<SoundManagerGroupSingle>(groupType, root)),
      _animator(std::make_shared<FadeAnimator>()),
      _onOffLimiter(std::move(onOffAnimator)),
      _init(std::move(init))
{
    _soundGroup->AddLimiter(_onOffLimiter);
    _soundGroup->AddLimiter(_animator);
}

AnimatedSound::~AnimatedSound()
{
    // The fader's callbacks point back here: end its fade without running them.
    _animator->StopAllRoutines();
}

bool AnimatedSound::IsOn() const
{
    return !_onOffLimiter || _onOffLimiter->Volume() > VolumeLimiter::THRESHOLD;
}

void AnimatedSound::Animate(const FadeOptions& options)
{
    // A fade-out may carry a track switch in its callback. Starting another fade would end it as
    // cancelled, and that switch would be lost.
    if (_animator->IsAnimating() && _animator->Options().Type == FadeType::Out)
        return;
    _animator->StartFade(options);
}

void AnimatedSound::PlayWithFadeOutIn(const MusicChanging& changing)
{
    // Asking for the current track again while it fades out for another one starts a fade-in,
    // which cancels the fade-out and with it the pending switch.
    if (!MusicInfo::Same(changing.NextMusic, _currentSound))
        PlaySoundWithFadeOutIn(changing);
    else if (_currentSound)
        _animator->StartFade(FadeOptions::MusicFadeIn);
}

void AnimatedSound::PlaySoundWithFadeOutIn(const MusicChanging& changing)
{
    if (!InitPasses() || !IsOn() || MusicInfo::Same(changing.NextMusic, _currentSound))
        return;
    if (!_currentSound)
    {
        PlaySoundByNameWithFadeIn(changing);
        return;
    }
    _animator->StartFade(changing.FadeOutCurrent.WithCallback(
        [this, changing](FadeAnimator*, bool cancelled)
        {
            if (!cancelled)
                PlaySoundByNameWithFadeIn(changing);
        }));
}

void AnimatedSound::PlaySoundByNameWithFadeIn(const MusicChanging& changing)
{
    // Checked again because this also runs at the end of a fade-out, by which time the sound may
    // have been turned off.
    if (!InitPasses() || !IsOn() || MusicInfo::Same(changing.NextMusic, _currentSound))
        return;
    if (!changing.NextMusic)
    {
        CleanCurrentSound();
        return;
    }
    if (MusicInfo::Same(changing.NextMusic, _loadingSound))
        return;
    _loadingSound = changing.NextMusic;
    const double startTime = Engine::Time::RealtimeSinceStartup();
    std::weak_ptr<bool> alive = _alive;
    LoadWaiter<Audio::AudioClip> waiter;
    waiter.Callback = [this, alive, changing, startTime](Audio::AudioClipPtr clip)
    {
        if (alive.lock())
            OnClipLoaded(changing, std::move(clip), startTime);
    };
    Bundles::Sounds().Load(std::move(waiter), changing.NextMusic->Name, false);
}

void AnimatedSound::OnClipLoaded(const MusicChanging& changing, Audio::AudioClipPtr clip, double startTime)
{
    if (!MusicInfo::Same(changing.NextMusic, _loadingSound))
    {
        // A newer request took over while this one loaded.
        UnloadSoundAsset(changing.NextMusic);
        return;
    }
    const auto loadTime = static_cast<float>(Engine::Time::RealtimeSinceStartup() - startTime);
    // The new track must rise from silence: the fade-in starts from the fader's present volume,
    // and cleaning stops a fade without changing the volume.
    _animator->SetVolume(0.f);
    CleanCurrentSound();
    _currentSound = changing.NextMusic;
    _loadingSound = nullptr;
    FireCurrentSoundChanged();
    SoundSource* source = Source();
    if (!source || !clip)
        return;
    // The clip goes in first because SetTime reads its length from the source.
    source->SetClip(std::move(clip));
    SetTime(changing, source, loadTime);
    std::weak_ptr<bool> alive = _alive;
    source->Play(
        [this, alive]
        {
            if (alive.lock())
                ClipPlayedCallback();
        });
    _animator->StartFade(changing.FadeInNext);
}

bool AnimatedSound::CleanCurrentSound()
{
    if (!_currentSound)
        return false;
    // Order matters: the position is read while the source still holds the old track, and the
    // asset is unloaded only after the source has been stopped.
    _animator->StopFade();
    SaveTime();
    if (SoundSource* source = Source())
        source->Stop();
    UnloadSoundAsset(_currentSound);
    _currentSound = nullptr;
    return true;
}

void AnimatedSound::SaveTime()
{
    if (!_currentSound || !HasFlag(_currentSound->TimeSettingType, TimeSettingType::SaveLastPosition))
        return;
    SoundSource* source = Source();
    _currentSound->LastPosition = source ? std::optional<float>(source->Time()) : std::nullopt;
}

void AnimatedSound::SetTime(const MusicChanging& changing, SoundSource* source, float loadTime)
{
    if (!source)
        return;
    const Audio::AudioClipPtr clip = source->Clip();
    const float length = clip ? clip->Length() : 0.f;
    float position = 0.f;
    // With a saved position of 118, a load of 4 seconds and a 120-second clip, playback resumes at
    // 122 mod 120 = 2.
    if (HasFlag(changing.TimeSettingType, TimeSettingType::RestoreLastPosition) && changing.NextMusic &&
        changing.NextMusic->LastPosition)
    {
        // Where the track would be had it kept playing during the load.
        position = length > 0.f ? std::fmod(*changing.NextMusic->LastPosition + loadTime, length) : 0.f;
    }
    else if (HasFlag(changing.TimeSettingType, TimeSettingType::PlayFromRandomPlace) && clip &&
             clip->AudioDataLoaded())
    {
        // A 60-second clip starts somewhere from 0 up to 55, leaving about 5 seconds or more to
        // play before its end.
        const float upTo = length - RandomStartMargin;
        position = upTo > 0.f ? RandomPosition(upTo) : 0.f;
    }
    source->SetTime(position);
}

std::optional<float> AnimatedSound::GetTime()
{
    if (!InitPasses() || !IsOn())
        return std::nullopt;
    SoundSource* source = Source();
    if (!source || !source->IsPlaying())
        return std::nullopt;
    return source->Time();
}

void AnimatedSound::Stop()
{
    if (SoundSource* source = Source())
        source->Stop();
}

void AnimatedSound::UnloadSoundAsset(const MusicInfoPtr& music)
{
    if (music && Bundles::GetBundleFullPath(music->Name))
        Bundles::Sounds().UnloadAsset(music->Name, UnloadType::Normal);
}
}  // namespace Social::Sound::SoundAnimations
