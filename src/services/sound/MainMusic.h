#pragma once

#include <memory>

#include "platform/engine/RoutineHost.h"
#include "services/sound/Music.h"

class AssetBundle;

namespace Social::Sound
{
// The main music player, which also plays the preloader theme from the built-in resources until
// the first real track replaces it.
class MainMusic : public Music
{
public:
    static constexpr const char* PreloaderThemePath = "resources/sounds/musics/preloader_theme";

    using Music::Music;

    void PlayPreloaderTheme();
    bool IsPreloaderThemePending() const { return static_cast<bool>(_unloadPreloaderThemeCoroutine); }

private:
    static Engine::Routine UnloadPreloaderTheme(SoundSource* source, Audio::AudioClipPtr theme,
                                                std::shared_ptr<AssetBundle> bundle,
                                                std::weak_ptr<bool> alive, MainMusic* self);

    Engine::RoutineHandle _unloadPreloaderThemeCoroutine;
};
}  // namespace Social::Sound
