#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"
#include "services/sound/MusicChanging.h"
#include "views/framework/GUILocationType.h"

// Switches the map screen. For now it keeps the current view's type and answers which music
// each view plays; the views themselves come with the map framework.
class ViewSwitcher : public Engine::Behaviour
{
public:
    static ViewSwitcher* Instance();

    GUILocationType CurrentViewType() const { return _currentViewType; }
    // Sets the view and raises Changed.
    void SetCurrentViewType(GUILocationType type);
    Event<> Changed;

    // The main music of a view (Undefined: the current one). City: the city map; alliance city:
    // the sound manager's alliance-city track; Mead: the battle music; every other view the
    // global map. All with the default fades.
    Social::Sound::MusicChanging GetMusicName(GUILocationType viewType);
    // The second player's music: no track outside the dungeon view.
    Social::Sound::MusicChanging GetSecondMusicName(GUILocationType viewType);
    // The sound manager brings both players up to date.
    void PlayMapMusic();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GUILocationType _currentViewType = GUILocationType::City;
};
