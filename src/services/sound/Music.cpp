/*
 * Keeps looping music in step with what GetMusic names: each update asks it for the wanted track
 * and hands the answer to the fading switch.
 */
#include "services/sound/Music.h"

#include <utility>

#include "services/sound/SoundSource.h"

namespace Social::Sound
{
Music::Music(Engine::SceneObject* root, std::shared_ptr<VolumeLimiter> onOffAnimator, int32_t musicPriority,
             std::function<MusicChanging()> getMusic, std::function<bool()> init)
    : AnimatedSound(root, std::move(onOffAnimator), std::move(init), SoundManagerGroupType::Undefined),
      GetMusic(std::move(getMusic))
{
    if (SoundSource* source = Source())
    {
        source->SetPriority(musicPriority);
        source->SetLoop(true);
    }
}

void Music::UpdateMusic()
{
    PlayWithFadeOutIn(GetMusic ? GetMusic() : MusicChanging::CreateDefault(nullptr));
}

void Music::SetMusicOnOff()
{
    if (!IsOn())
        return;
    // Starts from silence so that music just turned on rises again; a switch dropped with the
    // stopped fade is asked for anew by UpdateMusic.
    Animator()->StopFade();
    Animator()->SetVolume(0.f);
    UpdateMusic();
}

void Music::Animate(const SoundAnimations::FadeOptions& options)
{
    if (IsOn())
        AnimatedSound::Animate(options);
}
}  // namespace Social::Sound
