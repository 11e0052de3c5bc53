#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/AllianceCityStatus.h"
#include "data/MarchDirection.h"
#include "data/TaskStatus.h"
#include "net/BattleResultType.h"
#include "net/MailGroup.h"
#include "net/MarchType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/UpdateTypes.h"
#include "platform/engine/Ref.h"
#include "services/sound/DictionaryTypes.h"
#include "services/sound/MainMusic.h"
#include "services/sound/MusicChanging.h"
#include "services/sound/SoundManagerGroupBase.h"
#include "services/sound/SoundManagerGroupType.h"

// The one sound service: named effects in groups, the three music players, the sound and music
// switches kept in the preference store, and the sounds of game events. Main thread only.
class SoundManager
{
public:
    using Callback = std::function<void()>;
    using GuidCallback = std::function<void(const std::string& guid)>;
    using MusicInfoPtr = Social::Sound::MusicInfoPtr;
    using MusicChanging = Social::Sound::MusicChanging;

    static constexpr const char* IS_MUSIC_KEY = "Norveks.IsMusic";
    static constexpr const char* IS_SOUND_KEY = "Norveks.IsSound";
    static constexpr const char* PATH_ROOT = "resources/sounds/";
    static constexpr const char* PATH_BUILDINGS = "resources/sounds/";
    static constexpr const char* PATH_MUSIC = "resources/sounds/musics/";
    static constexpr const char* PATH_PRELOADER_THEME = "resources/sounds/musics/preloader_theme";
    static constexpr const char* ROREROD_BUILDINGS_PATH = "resources/sounds/rorerod/";
    // The content pipeline's bundle-file extension; despite the name no audio format.
    static const char* const FORMAT_MP3;

#define SOUND_NAME(name, value) static constexpr const char* name = value;
#include "services/sound/SoundNames.def"
#undef SOUND_NAME
    // Every named sound (constant name, value) in declaration order.
    static const std::vector<std::pair<const char*, const char*>>& SoundNames();

    // Random-pick lists.
    static const std::vector<std::string> RUNE_LOW, RUNE_MID, RUNE_HIGH;
    static const std::vector<std::string> ROREROD_PRESENT_ITEMS, ROREROD_DOOR_OPEN, ROREROD_DOOR_CLOSE;
    static const std::vector<std::string> ROREROD_FREEZE_START, ROREROD_FREEZE_END, ROREROD_DEATH,
        ROREROD_REVIVE;
    static const std::vector<std::string> FAIR_VO_ATTACKS, FAIR_PAYED_VO_ATTACKS;

    // The track catalogue (shared: tracks keep their saved positions).
    static MusicInfoPtr CITY_MAP, GLOBAL_MAP, GLOBAL_MAP_GARD, GLOBAL_MAP_ATTACK, ALLIANCE_CITY_MAP_1,
        ALLIANCE_CITY_MAP_2, ROREROD_MAP, ROREROD_ROOM_MUSIC, ROREROD_BATTLE_MUSIC, ROREROD_BATTLE_BOSS_MUSIC,
        MEAD_BATTLE_MUSIC, FAIR_MUSIC, FAIR_MUSIC_PREBATTLE;

    static constexpr float MaxSoundsVolume = 1.0f;
    // The sound switch as a limit on the three effect groups.
    static const std::shared_ptr<Social::Sound::VolumeLimiter>& SoundOnOffLimiter();

    // Made on first use; lives for the process.
    static SoundManager& Instance();
    // The instance when it exists.
    static SoundManager* Existing();

    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    static bool IsSoundOn();
    static void SetIsSoundOn(bool on);
    static bool IsMusicOn();
    static void SetIsMusicOn(bool on);
    static bool IsForegroundMusicPlaying();
    static void SetIsForegroundMusicPlaying(bool playing);

    // The readiness gate: the game exists and is ready and the panel manager exists. The first
    // pass subscribes the game events.
    virtual bool Init();

    // name is relative to the sound root ("window_close", "rorerod/rorerod_compass"). A request
    // whose name equals the blocked name is dropped; every request (once the game is ready)
    // makes blockedSound the new blocked name.
    void PlaySoundByName(const std::string& name, const std::string& blockedSound = "",
                         Callback callback = nullptr,
                         SoundManagerGroupType groupType = SoundManagerGroupType::Exclusive,
                         GuidCallback guidCallback = nullptr);
    // A full content path of a bundle file.
    virtual void PlaySound(const std::string& path, Callback callback, SoundManagerGroupType groupType,
                           GuidCallback guidCallback);
    // An already loaded clip; the play id reaches guidCallback only for the Loop group.
    static void PlaySound(Audio::AudioClipPtr clip, Callback callback, SoundManagerGroupType groupType,
                          GuidCallback guidCallback);
    // Lowers the main music while the sound plays.
    virtual void PlaySoundWithFadeInOut(const std::string& path, Callback callback,
                                        SoundManagerGroupType groupType);
    static void StopLoopSound(const std::string& guid);
    // Only a group that exists and is not muted.
    static bool TryGetSoundGroup(SoundManagerGroupType groupType,
                                 Social::Sound::SoundManagerGroupBase*& group);

    virtual void PlaySoundByBuildingType(DictionaryInfo::BuildingType type);
    void PlaySoundByBuildingId(DictionaryInfo::AllianceBuildingType type);
    void PlaySoundByBuildingType(DictionaryInfo::CatacombBuildingType type);
    // A location of the world map; no location, an undefined one or an empty one is wasteland.
    void PlaySoundByLocationType(std::optional<Quorvel::Norveks::Server::API::Dictionary::LocationType> type);
    // The sound of a location type; empty for the types without one.
    static std::string GetLocationSound(Quorvel::Norveks::Server::API::Dictionary::LocationType type);
    std::optional<std::string> GetBuildingSound(DictionaryInfo::BuildingType type) const;
    std::optional<std::string> GetBuildingSound(DictionaryInfo::AllianceBuildingType type) const;
    std::optional<std::string> GetBuildingSound(DictionaryInfo::CatacombBuildingType type) const;

    // Uniform over the list; "" for an empty list.
    static std::string GetRandomSound(const std::vector<std::string>& sounds);
    // Never prevSound and never empty; "" (logged) when the list has no such name.
    static std::string GetRandomSound(const std::vector<std::string>& sounds, const std::string& prevSound);

    // The game has started and fast mode is off.
    bool CanPlayEventSounds() const;

    void UpdateMusicOnOff();
    void SetMusicOnOff();
    void PauseMusic();
    void ResumeMusic();
    virtual void UpdatePlayedMusic();
    virtual MusicChanging GetMapMusicName();
    virtual MusicChanging GetSecondMusicName();
    virtual MusicInfoPtr GetAllianceCityMusicName();
    virtual void PlayPreloaderTheme();
    virtual void StopMusic();
    virtual void CreateAmbient() {}

    // The device reports other music starting or stopping.
    void OnDeviceSoundStateChanged();

    // The sounds of the game's events, Exclusive, and only while CanPlayEventSounds unless
    // said otherwise. The managers' events reach these.

    // What a queue event plays on Add, Update and Remove (nothing where null; never on Refresh).
    struct QueueSounds
    {
        const char* Add;
        const char* Update;
        const char* Remove;
    };
    // Research, special research and unit improvement.
    static const QueueSounds ResearchQueueSounds;
    static const QueueSounds BuildingQueueSounds;
    static const QueueSounds BuildingDestroySounds;
    static const QueueSounds UnitsQueueSounds;
    static const QueueSounds RecoveryQueueSounds;
    static const QueueSounds AllianceConstructionSounds;
    static const QueueSounds JewelCraftSounds;
    static const QueueSounds RuneCraftSounds;
    void OnQueueChanged(const QueueSounds& sounds, UpdateTypes type);
    // An ace's upgrade: Add plays only for an entry that exists and has time left.
    void OnAceUpgradeQueueChanged(UpdateTypes type, std::optional<double> remainingTime);
    virtual void AllianceChangedManager(UpdateTypes type);
    // Add only: the player's alliance city under construction, or finished.
    void OnAllianceCityChanged(UpdateTypes type, std::optional<Data::AllianceCityStatus> status);
    // The statuses of the changed tasks found among the user's tasks, in key order.
    void OnTasksChanged(const std::vector<Data::TaskStatus>& statuses);
    // A server notice that names a sound.
    void OnPopup(const std::string& sound);
    // The panel rules note the task speed-up panel opening and closing.
    void SetTaskSpeedUpPanelOpened(bool opened)
    {
        _isTaskSpeedUpPanelOpened = opened;
    }

    struct MarchState
    {
        Quorvel::Norveks::Server::API::Dictionary::MarchType Type;
        Data::MarchDirection Direction;
    };
    // A march queue change of a city: how many keys it names, and the march of the first one
    // when the city has it. An attack or spy march that starts waiting at its target arms the
    // battle-report sound once more.
    void OnMarchQueueChanged(UpdateTypes type, size_t keyCount, const std::optional<MarchState>& firstMarch);
    // The battle-report sound, step by step: a mail counter changes (each armed sound that may
    // play disarms; for the battle group each asks for the newest battle report), then the
    // reports arrive (each asked one plays the first report's result when the player attacked).
    void OnMailCounterChanged(Quorvel::Norveks::Server::API::Dictionary::MailGroup group);
    void OnBattleReportArrived(
        bool isAttackerMine,
        std::optional<Quorvel::Norveks::Server::API::Dictionary::BattleResultType> result);
    int32_t ArmedBattleReportSounds() const
    {
        return _armedBattleReports;
    }
    int32_t AwaitedBattleReports() const
    {
        return _awaitedBattleReports;
    }
    // Asks the mail plugin for the newest battle report (group Battle, the user's battle count
    // minus 1, one report); installed by whoever holds the plugin.
    std::function<void()> RequestNewestBattleReport;

    std::shared_ptr<Social::Sound::MainMusic> Music;
    std::shared_ptr<Social::Sound::Music> SecondMusic;
    std::shared_ptr<Social::Sound::SoundAnimations::AnimatedSound> LikeMusic;
    // The music switch as a fading limit shared by the three players.
    std::shared_ptr<Social::Sound::SoundAnimations::FadeAnimator> MusicOnOffLimiter;

    const std::string& BlockedSound() const
    {
        return _blockedSound;
    }
    bool IsInited() const
    {
        return _isInited;
    }
    Audio::AudioListener* Listener() const
    {
        return _listener.Get();
    }

protected:
    SoundManager();

private:
    void Construct();
    void SubscribeGameEvents();
    static void UpdateMusicIfExists();

    Engine::Ref<Audio::AudioListener> _listener;
    bool _isInited = false;
    std::string _blockedSound;
    std::unordered_map<DictionaryInfo::BuildingType, std::string> _buildings;
    std::unordered_map<DictionaryInfo::AllianceBuildingType, std::string> _allianceBuildings;
    std::unordered_map<DictionaryInfo::CatacombBuildingType, std::string> RorerodBuildings;
    bool _isTaskSpeedUpPanelOpened = false;
    int32_t _armedBattleReports = 0;
    int32_t _awaitedBattleReports = 0;
    std::vector<std::unique_ptr<Social::Sound::SoundManagerGroupBase>> _effectGroups;
};
