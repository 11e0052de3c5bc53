/*
 * Keeps the current map view's type, announces changes to it and maps view types to music. The
 * latest switcher to wake becomes the shared instance that Instance() returns, until it is
 * destroyed or the static state is reset.
 */
#include "views/framework/ViewSwitcher.h"

#include "platform/core/StaticState.h"
#include "platform/engine/Ref.h"
#include "services/sound/SoundManager.h"

namespace
{
Engine::Ref<ViewSwitcher>& Current()
{
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // torn down at exit.
    static auto* current = new Engine::Ref<ViewSwitcher>;
    return *current;
}

STATIC_STATE_RESET(ViewSwitcher, [] { Current() = nullptr; });
}  // namespace

ViewSwitcher* ViewSwitcher::Instance()
{
    return Current().Get();
}

void ViewSwitcher::SetCurrentViewType(GUILocationType type)
{
    _currentViewType = type;
    // Raised even when the type is unchanged; the new type is stored first, so listeners read it.
    Changed.Invoke();
}

Social::Sound::MusicChanging ViewSwitcher::GetMusicName(GUILocationType viewType)
{
    using Social::Sound::MusicChanging;
    if (viewType == GUILocationType::Undefined)
        viewType = _currentViewType;
    switch (viewType)
    {
        case GUILocationType::City:
            return MusicChanging::CreateDefault(SoundManager::CITY_MAP);
        case GUILocationType::AllianceCity:
            return MusicChanging::CreateDefault(SoundManager::Instance().GetAllianceCityMusicName());
        case GUILocationType::Rorerod:
            // The dungeon view chooses its own tracks; without it there is none.
            return MusicChanging::CreateDefault(nullptr);
        case GUILocationType::Mead:
            return MusicChanging::CreateDefault(SoundManager::MEAD_BATTLE_MUSIC);
        default:
            return MusicChanging::CreateDefault(SoundManager::GLOBAL_MAP);
    }
}

Social::Sound::MusicChanging ViewSwitcher::GetSecondMusicName(GUILocationType)
{
    return Social::Sound::MusicChanging::CreateDefault(nullptr);
}

void ViewSwitcher::PlayMapMusic()
{
    SoundManager::Instance().UpdatePlayedMusic();
}

void ViewSwitcher::Awake()
{
    Current() = this;
}

void ViewSwitcher::OnDestroy()
{
    // If another switcher has woken since, it holds the slot, and destroying this one must not
    // clear it.
    if (Current().Get() == this)
        Current() = nullptr;
}
