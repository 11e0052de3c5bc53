#pragma once

#include <optional>

#include "services/sound/FadeOptions.h"
#include "services/sound/MusicInfo.h"

namespace Social::Sound
{
// A request to change a player's track: how the old one fades out, how the next fades in, the
// next track (none: silence) and where it starts.
struct MusicChanging
{
    SoundAnimations::FadeOptions FadeOutCurrent;
    SoundAnimations::FadeOptions FadeInNext;
    MusicInfoPtr NextMusic;
    ::Social::Sound::TimeSettingType TimeSettingType = ::Social::Sound::TimeSettingType::None;

    MusicChanging() = default;
    // A track converts to the default change.
    MusicChanging(MusicInfoPtr musicInfo);  // NOLINT(google-explicit-constructor)

    // The time setting comes from the track; None without one.
    static MusicChanging Create(MusicInfoPtr musicInfo, const SoundAnimations::FadeOptions& fadeOutCurrent,
                                const SoundAnimations::FadeOptions& fadeInNext);
    // With MusicFadeOut and MusicFadeIn.
    static MusicChanging CreateDefault(MusicInfoPtr musicInfo);
    // With the battle fades; a track with a time gets that time as its shared LastPosition and
    // starts there (RestoreLastPosition alone).
    static MusicChanging CreateRorerodBattle(MusicInfoPtr musicInfo, std::optional<float> time);
};
}  // namespace Social::Sound
