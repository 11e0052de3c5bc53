/*
 * Builds track-change requests. Each factory funnels into Create, which pairs a track with its two
 * fades and takes the start setting from the track.
 */
#include "services/sound/MusicChanging.h"

#include <utility>

namespace Social::Sound
{
using SoundAnimations::FadeOptions;

MusicChanging::MusicChanging(MusicInfoPtr musicInfo) : MusicChanging(CreateDefault(std::move(musicInfo))) {}

MusicChanging MusicChanging::Create(MusicInfoPtr musicInfo, const FadeOptions& fadeOutCurrent,
                                    const FadeOptions& fadeInNext)
{
    MusicChanging changing;
    changing.FadeOutCurrent = fadeOutCurrent;
    changing.FadeInNext = fadeInNext;
    // Must read the track before the move below leaves musicInfo empty.
    changing.TimeSettingType = musicInfo ? musicInfo->TimeSettingType : TimeSettingType::None;
    changing.NextMusic = std::move(musicInfo);
    return changing;
}

MusicChanging MusicChanging::CreateDefault(MusicInfoPtr musicInfo)
{
    return Create(std::move(musicInfo), FadeOptions::MusicFadeOut, FadeOptions::MusicFadeIn);
}

MusicChanging MusicChanging::CreateRorerodBattle(MusicInfoPtr musicInfo, std::optional<float> time)
{
    // Passes a copy of the pointer, because the track is still needed for the time below.
    MusicChanging changing =
        Create(musicInfo, FadeOptions::RorerodBattleMusicFadeOut, FadeOptions::RorerodBattleMusicFadeIn);
    if (musicInfo && time)
    {
        // The position lands on the track itself, so other holders of the same pointer see it too.
        musicInfo->LastPosition = time;
        changing.TimeSettingType = TimeSettingType::RestoreLastPosition;
    }
    return changing;
}
}  // namespace Social::Sound
