#pragma once

#include <cstdint>
#include <functional>

#include "services/sound/AnimatedSound.h"

namespace Social::Sound
{
// A music player: a looping track that the player asks of its track function whenever the music
// is to be brought up to date.
class Music : public SoundAnimations::AnimatedSound
{
public:
    static constexpr float MaxMusicVolume = 0.9f;
    static constexpr float MinMusicVolume = 0.05f;

    Music(Engine::SceneObject* root, std::shared_ptr<VolumeLimiter> onOffAnimator, int32_t musicPriority,
          std::function<MusicChanging()> getMusic, std::function<bool()> init);

    std::function<MusicChanging()> GetMusic;

    // PlayWithFadeOutIn of the track the function gives now.
    void UpdateMusic();
    // While on: restarts the player's own fade from 0 and brings the track up to date.
    void SetMusicOnOff();
    // Only while on.
    void Animate(const SoundAnimations::FadeOptions& options) override;
};
}  // namespace Social::Sound
