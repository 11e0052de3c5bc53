#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "services/sound/FadeAnimator.h"
#include "services/sound/MusicChanging.h"
#include "services/sound/SoundManagerGroupBase.h"

namespace Social::Sound
{
class SoundSource;
}

namespace Social::Sound::SoundAnimations
{
// A long-running sound on a single-source group of its own that switches tracks with a fade-out
// of the old one, a load of the new one and a fade-in. Its group sounds at the lower of the
// shared on/off limit and its own fader.
class AnimatedSound
{
public:
    AnimatedSound(Engine::SceneObject* root, std::shared_ptr<VolumeLimiter> onOffAnimator,
                  std::function<bool()> init, SoundManagerGroupType groupType);
    virtual ~AnimatedSound();
    AnimatedSound(const AnimatedSound&) = delete;
    AnimatedSound& operator=(const AnimatedSound&) = delete;

    SoundManagerGroupSingle& SoundGroup() { return *_soundGroup; }
    const std::shared_ptr<FadeAnimator>& Animator() const { return _animator; }
    const std::shared_ptr<VolumeLimiter>& OnOffLimiter() const { return _onOffLimiter; }
    const MusicInfoPtr& CurrentSound() const { return _currentSound; }
    const MusicInfoPtr& LoadingSound() const { return _loadingSound; }

    Event<> CurrentSoundChanged;
    Event<> CurrentSoundPlayed;

    // No on/off limiter, or its volume above VolumeLimiter::THRESHOLD.
    bool IsOn() const;
    // Ignored while the fader runs a fade-out.
    virtual void Animate(const FadeOptions& options);

    // Another track: fade out, load, fade in. The same track: only fades back in.
    void PlayWithFadeOutIn(const MusicChanging& changing);
    void PlaySoundWithFadeOutIn(const MusicChanging& changing);
    void PlaySoundByNameWithFadeIn(const MusicChanging& changing);
    bool CleanCurrentSound();
    void SaveTime();
    void SetTime(const MusicChanging& changing, SoundSource* source, float loadTime);
    // The playback position while the player is ready, on and playing.
    std::optional<float> GetTime();
    // Stops the source; the current track stays recorded.
    void Stop();
    void UnloadSoundAsset(const MusicInfoPtr& music);
    void FireCurrentSoundChanged() { CurrentSoundChanged.Invoke(); }
    void ClipPlayedCallback() { CurrentSoundPlayed.Invoke(); }

protected:
    bool InitPasses() const { return !_init || _init(); }
    SoundSource* Source() { return _soundGroup->GetSource(); }
    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    void OnClipLoaded(const MusicChanging& changing, Audio::AudioClipPtr clip, double startTime);

    std::unique_ptr<SoundManagerGroupSingle> _soundGroup;
    std::shared_ptr<FadeAnimator> _animator;
    std::shared_ptr<VolumeLimiter> _onOffLimiter;
    std::function<bool()> _init;
    MusicInfoPtr _currentSound;
    MusicInfoPtr _loadingSound;
    // Loader answers arrive later; they hold this token weakly and find it gone once we are.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
}  // namespace Social::Sound::SoundAnimations
