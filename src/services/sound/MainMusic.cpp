/*
 * Plays a theme from a bundle built into the resources and frees that bundle once the theme is no
 * longer on the source. The stored routine handle links the two halves: while the routine runs,
 * the theme counts as still in place, and a repeated call only rewinds it.
 */
#include "services/sound/MainMusic.h"

#include <utility>

#include "content/AssetBundle.h"
#include "platform/engine/Resources.h"
#include "services/sound/SoundSource.h"

namespace Social::Sound
{
void MainMusic::PlayPreloaderTheme()
{
    SoundSource* source = Source();
    if (!source)
        return;
    if (_unloadPreloaderThemeCoroutine && source->IsRoutineRunning(_unloadPreloaderThemeCoroutine))
    {
        source->SetTime(0.f);
        return;
    }
    std::shared_ptr<AssetBundle> bundle;
    {
        auto bytes = Engine::Resources::LoadBytes(PreloaderThemePath);
        if (!bytes)
            return;
        bundle = AssetBundle::LoadFromMemory(*bytes);
    }
    if (!bundle || bundle->GetAllAssetNames().empty())
        return;
    Audio::AudioClipPtr theme = bundle->LoadAudioClip(bundle->GetAllAssetNames().front());
    if (!theme)
        return;
    source->Stop();
    // Leaves no current track recorded, so the next request for real music counts as a change and
    // goes straight to loading, with no fade-out.
    CleanCurrentSound();
    FireCurrentSoundChanged();
    source->SetClip(theme);
    source->SetVolume(OnOffLimiter() ? OnOffLimiter()->Volume() : 1.f);
    source->SetTime(0.f);
    source->Play(nullptr);
    _unloadPreloaderThemeCoroutine = source->StartRoutine(
        UnloadPreloaderTheme(source, std::move(theme), std::move(bundle), AliveToken(), this));
}

Engine::Routine MainMusic::UnloadPreloaderTheme(SoundSource* source, Audio::AudioClipPtr theme,
                                                std::shared_ptr<AssetBundle> bundle,
                                                std::weak_ptr<bool> alive, MainMusic* self)
{
    // The routine lives on the source, so the source outlives it; the player may not.
    while (source->Clip() == theme)
        co_await Engine::NextFrame();
    // Unloading any earlier would pull the bundle from under a clip the source still holds.
    bundle->Unload(true);
    if (alive.lock())
        self->_unloadPreloaderThemeCoroutine = {};
}
}  // namespace Social::Sound
