/*
 * Plays effects and steers music for the whole game. An effect request goes from a name or type to
 * a path, passes a group check, loads its clip and starts on a source of that group. Music runs
 * through players that ask the view switcher for their track, all under one shared fading limiter.
 * The switches, the group map and the sound limiter live in a process-wide state outside the
 * instance, so the static setters work before it exists. Game readiness is tested again on each
 * Init call, and the first success subscribes the device events.
 */
#include "services/sound/SoundManager.h"

#include <algorithm>
#include <iterator>
#include <random>

#include "app/Game.h"
#include "content/Bundles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "services/device/DeviceSoundStateChecker.h"
#include "services/sound/SoundSource.h"
#include "ui/panels/PanelManager.h"
#include "views/framework/ViewSwitcher.h"

using Quorvel::Norveks::Server::API::Dictionary::LocationType;
using Social::Sound::MusicInfo;
using Social::Sound::MusicInfoPtr;
using Social::Sound::SoundManagerGroup;
using Social::Sound::SoundManagerGroupBase;
using Social::Sound::SoundManagerGroupLoop;
using Social::Sound::SoundManagerGroupSingle;
using Social::Sound::TimeSettingType;
using Social::Sound::VolumeLimiter;
using Social::Sound::SoundAnimations::AnimatedSound;
using Social::Sound::SoundAnimations::FadeAnimator;
using Social::Sound::SoundAnimations::FadeOptions;

namespace
{
using Groups = std::unordered_map<SoundManagerGroupType, SoundManagerGroupBase*,
                                  SoundManagerGroupTypeComparer, SoundManagerGroupTypeComparer>;

// State shared by the static methods and the instance. It is separate so that the switches can be
// read and set without building the service.
struct SoundState
{
    // Non-owning: the effect groups belong to the instance and the fourth entry to LikeMusic, so
    // entries must be removed before their owners die.
    Groups soundGroups;
    bool isSoundOn = false;
    bool isMusicOn = false;
    // Follows what the device reports and, unlike the two switches, is not written to the
    // preference store.
    bool isForegroundMusicPlaying = false;
    std::shared_ptr<VolumeLimiter> soundOnOffLimiter = std::make_shared<VolumeLimiter>();
    std::unique_ptr<SoundManager> instance;
};

SoundState& State()
{
    // Allocated once and not deleted, so the state stays valid during static destruction at exit.
    // Being a local static, it is also ready for callers that run during static initialisation.
    static auto* state = new SoundState;
    return *state;
}

MusicInfoPtr Track(const char* shortName, TimeSettingType type = TimeSettingType::PlayFromRandomPlace)
{
    return std::make_shared<MusicInfo>(shortName, type);
}

// Fills the catalogue with new track objects, which drops positions saved on the old ones.
// Pointers to the old tracks stay valid but no longer share state with the catalogue.
void ResetTracks()
{
    SoundManager::CITY_MAP = Track("city_map");
    SoundManager::GLOBAL_MAP = Track("global_map");
    SoundManager::GLOBAL_MAP_GARD = Track("gards_loop");
    SoundManager::GLOBAL_MAP_ATTACK = Track("global_map_attack");
    SoundManager::ALLIANCE_CITY_MAP_1 = Track("clan_city_1");
    SoundManager::ALLIANCE_CITY_MAP_2 = Track("clan_city_2");
    // Keeps its place between plays: the combined value 6 holds both the save bit 2 and the
    // restore bit 4, where the other tracks use the random start.
    SoundManager::ROREROD_MAP =
        Track("rorerod/Rorerod_Main_Music", TimeSettingType::SaveAndRestoreLastPosition);
    SoundManager::ROREROD_ROOM_MUSIC = Track("rorerod/Rorerod_Room_Music");
    SoundManager::ROREROD_BATTLE_MUSIC = Track("rorerod/Rorerod_Battle_Music");
    SoundManager::ROREROD_BATTLE_BOSS_MUSIC = Track("rorerod/Rorerod_Battle_Boss_Music");
    SoundManager::MEAD_BATTLE_MUSIC = Track("mead/musicbattle");
    SoundManager::FAIR_MUSIC = Track("fair/qz_music_fair");
    SoundManager::FAIR_MUSIC_PREBATTLE = Track("fair/qz_fair_music_prebattle");
}

STATIC_STATE_RESET(SoundManager,
                   []
                   {
                       auto& state = State();
                       // The instance goes first, because its destructor searches soundGroups by
                       // address and the map must not keep pointers to groups that are gone.
                       state.instance.reset();
                       state.soundGroups.clear();
                       state.isSoundOn = false;
                       state.isMusicOn = false;
                       state.isForegroundMusicPlaying = false;
                       // Replaced only after the instance is gone: groups receive the limiter
                       // once, in Construct, so living groups would keep following the old one.
                       state.soundOnOffLimiter = std::make_shared<VolumeLimiter>();
                       ResetTracks();
                   });

// Both ends are included: first 1 and last 4 give the suffixes 1, 2, 3 and 4. A last below first
// gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

int32_t Draw100()
{
    // Seeded once and then kept, so successive draws continue one sequence. The generator has no
    // lock and relies on the main-thread rule.
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, 99)(random);
}
}  // namespace

const char* const SoundManager::FORMAT_MP3 = Bundles::BundleFileExtension;

MusicInfoPtr SoundManager::CITY_MAP, SoundManager::GLOBAL_MAP, SoundManager::GLOBAL_MAP_GARD,
    SoundManager::GLOBAL_MAP_ATTACK, SoundManager::ALLIANCE_CITY_MAP_1, SoundManager::ALLIANCE_CITY_MAP_2,
    SoundManager::ROREROD_MAP, SoundManager::ROREROD_ROOM_MUSIC, SoundManager::ROREROD_BATTLE_MUSIC,
    SoundManager::ROREROD_BATTLE_BOSS_MUSIC, SoundManager::MEAD_BATTLE_MUSIC, SoundManager::FAIR_MUSIC,
    SoundManager::FAIR_MUSIC_PREBATTLE;

namespace
{
// Evaluated for its side effect: the comma operator runs ResetTracks during static initialisation
// and then yields true.
const bool tracksMade = (ResetTracks(), true);
}

const std::vector<std::string> SoundManager::RUNE_LOW{"rune_low_1", "rune_low_2", "rune_low_3"};
const std::vector<std::string> SoundManager::RUNE_MID{"rune_mid_1", "rune_mid_2", "rune_mid_3"};
const std::vector<std::string> SoundManager::RUNE_HIGH{"rune_high_1", "rune_high_2", "rune_high_3"};
const std::vector<std::string> SoundManager::ROREROD_PRESENT_ITEMS = Numbered("rorerod/rorerod_items_", 1, 4);
const std::vector<std::string> SoundManager::ROREROD_DOOR_OPEN{"rorerod/rorerod_door_open"};
const std::vector<std::string> SoundManager::ROREROD_DOOR_CLOSE{"rorerod/rorerod_door_close"};
const std::vector<std::string> SoundManager::ROREROD_FREEZE_START =
    Numbered("rorerod/rorerod_frozen_in_", 1, 3);
const std::vector<std::string> SoundManager::ROREROD_FREEZE_END =
    Numbered("rorerod/rorerod_frozen_out_", 1, 3);
const std::vector<std::string> SoundManager::ROREROD_DEATH{"rorerod_death"};
const std::vector<std::string> SoundManager::ROREROD_REVIVE{"rorerod_revive"};
const std::vector<std::string> SoundManager::FAIR_VO_ATTACKS = Numbered("fair/qz_fair_vo_attack_", 1, 6);
const std::vector<std::string> SoundManager::FAIR_PAYED_VO_ATTACKS{
    "fair/qz_fair_payed_vo_attack", "fair/qz_fair_payed_attack_2", "fair/qz_fair_payed_attack_3",
    "fair/qz_fair_payed_attack_4", "fair/qz_fair_payed_attack_5"};

// Expands the same list that the header turns into constants, here into pairs of the constant's
// name as text and its value. One new entry in the list therefore reaches both places.
const std::vector<std::pair<const char*, const char*>>& SoundManager::SoundNames()
{
    static const std::vector<std::pair<const char*, const char*>> names{
#define SOUND_NAME(name, value) {#name, value},
#include "services/sound/SoundNames.def"
#undef SOUND_NAME
    };
    return names;
}

const std::shared_ptr<VolumeLimiter>& SoundManager::SoundOnOffLimiter()
{
    return State().soundOnOffLimiter;
}

SoundManager& SoundManager::Instance()
{
    auto& state = State();
    if (!state.instance)
    {
        // Two phases: construction calls Init and the music players, which must see a whole object;
        // the setters see no instance until it is complete.
        std::unique_ptr<SoundManager> manager(new SoundManager());
        // Code reached from here must use Existing() and not Instance(): the stored pointer is
        // still null, so Instance() would start building a second manager.
        manager->Construct();
        state.instance = std::move(manager);
    }
    return *state.instance;
}

SoundManager* SoundManager::Existing()
{
    return State().instance.get();
}

SoundManager::SoundManager() = default;

// Runs before the members are destroyed, so the owned groups can still be compared by address.
// Matching by address and not by type leaves an entry alone if another owner has since registered
// a group under the same type.
SoundManager::~SoundManager()
{
    auto& groups = State().soundGroups;
    for (auto it = groups.begin(); it != groups.end();)
    {
        const bool ours = std::any_of(_effectGroups.begin(), _effectGroups.end(),
                                      [&](const auto& group) { return group.get() == it->second; }) ||
                          (LikeMusic && &LikeMusic->SoundGroup() == it->second);
        // erase returns the next valid iterator, so the loop header must not advance by itself.
        it = ours ? groups.erase(it) : std::next(it);
    }
    // The checker's event was given a raw pointer to this object and must not call it after
    // destruction.
    DeviceSoundStateChecker::Changed().RemoveAll(this);
}

// The order matters: the limiter and the listener's object come before the players and groups that
// take them, and the stored switches are applied only once all of these exist.
void SoundManager::Construct()
{
    using DictionaryInfo::AllianceBuildingType;
    using DictionaryInfo::BuildingType;
    using DictionaryInfo::CatacombBuildingType;

    _blockedSound.clear();
    _buildings = {
        {BuildingType::Castle, PALACE_CLICK},
        {BuildingType::Academy, ORACLE_CLICK},
        {BuildingType::CommandCenter, ODINS_TEMPLE_CLICK},
        {BuildingType::Embassy, MEAD_HALL_CLICK},
        {BuildingType::Storage, SHELTER_CLICK},
        {BuildingType::Watchtower, PATROL_CLICK},
        {BuildingType::Wall, WALL_CLICK},
        {BuildingType::Forge, SMITHY_CLICK},
        {BuildingType::Market, MARKET_CLICK},
        {BuildingType::Jewelry, WORKSHOP_OPEN},
        {BuildingType::RuneShop, RUNE_SHOP},
        {BuildingType::Pantheon, PANTHEON_CLICK},
        {BuildingType::Barracks, BARRACKS_CLICK},
        {BuildingType::Food, STOCKYARD_CLICK},
        {BuildingType::Wood, SAWMILL_CLICK},
        {BuildingType::Stone, STONE_PIT_CLICK},
        {BuildingType::Metal, ORE_WASHING_CLICK},
        {BuildingType::Manor, MANOR_CLICK},
        {BuildingType::PalaceWarrior, WARRIORS_PALACE_CLICK},
        {BuildingType::Hospital, INFIRMARY_CLICK},
        {BuildingType::MilitaryBlock, MILITARY_ALLIANCE},
        {BuildingType::Council, COUNCIL},
        {BuildingType::UnitsImprover, UNIT_IMPROVE_BUILD},
    };
    _allianceBuildings = {
        {AllianceBuildingType::Center, "jaris_house"},
        {AllianceBuildingType::Store, "resource_storage"},
        {AllianceBuildingType::FoodConversion, "brewers_yard"},
        {AllianceBuildingType::WoodConversion, "carpenters_yard"},
        {AllianceBuildingType::StoneConversion, "stonecutters_yard"},
        {AllianceBuildingType::MetalConversion, "smelters_yard"},
        {AllianceBuildingType::SilverConversion, "mintage_yard"},
        {AllianceBuildingType::College, "shamans_residence"},
        {AllianceBuildingType::Cannon, "imperial_ting"},
        {AllianceBuildingType::Forge, "weapon_guild"},
        {AllianceBuildingType::OdinTower, "odins_tower_open"},
        {AllianceBuildingType::Trap, "trap_workshop"},
    };
    RorerodBuildings = {
        {CatacombBuildingType::RorerodDungeon, "rorerod_stage_entry"},
        {CatacombBuildingType::RorerodForge, "rorerod_blacksmith_entry"},
        {CatacombBuildingType::RorerodHallOfDefender, "rorerod_palace_entry"},
        {CatacombBuildingType::RorerodStore, "rorerod_store_entry"},
    };
    // Needed before the players, which receive it, and before UpdateMusicOnOff, which uses it
    // without a null check.
    MusicOnOffLimiter = std::make_shared<FadeAnimator>();

    _listener = Engine::World::FindObjectOfType<Audio::AudioListener>(true);
    if (!_listener)
    {
        // A headless run has no camera to carry the listener; the service makes its own.
        if (Engine::SceneObject* object = Engine::SceneObject::Create("AudioListener"))
            _listener = object->AddComponent<Audio::AudioListener>();
    }
    // The effect groups and the players are built on the object that carries the listener. It is
    // null if no listener could be found or made.
    Engine::SceneObject* root = _listener ? _listener->Owner() : nullptr;

    auto& groups = State().soundGroups;
    // Puts the sound switch's limiter on the group, registers it by type and takes ownership. The
    // raw pointer is stored before the move and stays valid after it, because moving a unique_ptr
    // does not move the group.
    auto addGroup = [&](std::unique_ptr<SoundManagerGroupBase> group)
    {
        group->AddLimiter(SoundOnOffLimiter());
        groups[group->Type()] = group.get();
        _effectGroups.push_back(std::move(group));
    };
    addGroup(std::make_unique<SoundManagerGroupSingle>(SoundManagerGroupType::Exclusive, root));
    addGroup(std::make_unique<SoundManagerGroup>(SoundManagerGroupType::Inclusive, root));
    addGroup(std::make_unique<SoundManagerGroupLoop>(SoundManagerGroupType::Loop, root));

    // This and the track functions below capture a raw this, so a player must not be used after
    // the manager is gone, even though players are held by shared_ptr.
    auto init = [this]
    {
        return Init();
    };
    Music = std::make_shared<Social::Sound::MainMusic>(
        root, MusicOnOffLimiter, 1, [this] { return GetMapMusicName(); }, init);
    SecondMusic = std::make_shared<Social::Sound::Music>(
        root, MusicOnOffLimiter, 2, [this] { return GetSecondMusicName(); }, init);
    LikeMusic =
        std::make_shared<AnimatedSound>(root, MusicOnOffLimiter, init, SoundManagerGroupType::LikeMusic);
    // LikeMusic is the only player whose group joins the map, so clips can be sent to it through
    // PlaySound. It does not get the sound switch's limiter, as it follows the music switch.
    groups[SoundManagerGroupType::LikeMusic] = &LikeMusic->SoundGroup();
    // The other two players take their priority, 1 and 2, as a constructor argument; this one is
    // set directly on its source.
    if (Social::Sound::SoundSource* source = LikeMusic->SoundGroup().GetSource())
        source->SetPriority(3);

    CreateAmbient();

    // A store without the keys gives 1, so music and sound both start switched on. The setters
    // write the value back as well.
    SetIsMusicOn(Engine::PreferenceStore::GetInt(IS_MUSIC_KEY, 1) != 0);
    SetIsSoundOn(Engine::PreferenceStore::GetInt(IS_SOUND_KEY, 1) != 0);

    // Has to be called directly: SetIsMusicOn above goes through Existing(), which still returns
    // null while Construct runs, so it could not reach the players.
    UpdateMusicOnOff();
    // A first try at subscribing. The result may be ignored because later calls to Init try again
    // until the game is ready.
    Init();
}

bool SoundManager::IsSoundOn()
{
    return State().isSoundOn;
}

// The limiter belongs to the shared state, so a volume set before the instance exists still
// applies to groups created later.
void SoundManager::SetIsSoundOn(bool on)
{
    auto& state = State();
    state.isSoundOn = on;
    state.soundOnOffLimiter->SetVolume(on ? MaxSoundsVolume : 0.f);
    Engine::PreferenceStore::SetInt(IS_SOUND_KEY, on ? 1 : 0);
    Engine::PreferenceStore::Save();
}

bool SoundManager::IsMusicOn()
{
    return State().isMusicOn;
}

void SoundManager::SetIsMusicOn(bool on)
{
    // The flag is set before the update below, since UpdateMusicOnOff reads it to choose between
    // fading in and silence.
    State().isMusicOn = on;
    Engine::PreferenceStore::SetInt(IS_MUSIC_KEY, on ? 1 : 0);
    Engine::PreferenceStore::Save();
    UpdateMusicIfExists();
}

bool SoundManager::IsForegroundMusicPlaying()
{
    return State().isForegroundMusicPlaying;
}

void SoundManager::SetIsForegroundMusicPlaying(bool playing)
{
    auto& state = State();
    // Without this check a repeated report of the same state would run UpdateMusicOnOff again and
    // restart the music's fade-in.
    if (state.isForegroundMusicPlaying == playing)
        return;
    state.isForegroundMusicPlaying = playing;
    UpdateMusicIfExists();
}

// Uses Existing() so that flipping a switch does not build the whole service, and so that the
// setters called inside Construct do not re-enter it.
void SoundManager::UpdateMusicIfExists()
{
    if (SoundManager* manager = Existing())
        manager->UpdateMusicOnOff();
}

// Readiness is checked on every call, not remembered: after a successful pass it returns false
// again if the game or the panel manager goes away, while the subscription stays.
bool SoundManager::Init()
{
    Game* game = Game::Current();
    if (!game || !game->IsReady() || !PanelManager::Instance())
        return false;
    if (!_isInited)
    {
        // Set before subscribing, so an Init call made during the subscription cannot subscribe
        // twice.
        _isInited = true;
        SubscribeGameEvents();
    }
    return true;
}

void SoundManager::SubscribeGameEvents()
{
    // The sound manager is the checker's first user: this starts its polling.
    DeviceSoundStateChecker::Instance();
    // Paired with RemoveAll in the destructor.
    DeviceSoundStateChecker::Changed().Add(this, &SoundManager::OnDeviceSoundStateChanged);
}

// Passes on the current state each time; the setter drops it when nothing has changed.
void SoundManager::OnDeviceSoundStateChanged()
{
    SetIsForegroundMusicPlaying(DeviceSoundStateChecker::Instance().IsExternalMusicPlaying());
}

// A block lasts for one request. After a call that blocks "window_close", the next request for
// "window_close" is dropped; unless that request names it as blocked again, a third one plays. A
// dropped request does not run its callback.
void SoundManager::PlaySoundByName(const std::string& name, const std::string& blockedSound,
                                   Callback callback, SoundManagerGroupType groupType,
                                   GuidCallback guidCallback)
{
    if (!Init())
        return;
    if (name != _blockedSound)
        PlaySound(PATH_ROOT + name + FORMAT_MP3, std::move(callback), groupType, std::move(guidCallback));
    // Updated even when the request was dropped, which is what ends a block.
    _blockedSound = blockedSound;
}

void SoundManager::PlaySound(const std::string& path, Callback callback, SoundManagerGroupType groupType,
                             GuidCallback guidCallback)
{
    SoundManagerGroupBase* group = nullptr;
    // Tested before loading, so a muted or absent group costs no load. In that case the callback
    // is not run either.
    if (!TryGetSoundGroup(groupType, group))
        return;
    LoadWaiter<Audio::AudioClip> waiter;
    // Captures the group type and not the group pointer: by the time the clip arrives the group
    // may be muted or destroyed, so the overload below looks it up again. It does not capture
    // this, so it does not depend on the manager still being there.
    waiter.Callback = [callback = std::move(callback), groupType,
                       guidCallback = std::move(guidCallback)](Audio::AudioClipPtr clip)
    {
        PlaySound(std::move(clip), callback, groupType, guidCallback);
    };
    Bundles::Sounds().Load(std::move(waiter), path, false);
}

// Last step of every effect. It repeats the group check because callers may arrive here long after
// the request, or directly with a clip of their own.
void SoundManager::PlaySound(Audio::AudioClipPtr clip, Callback callback, SoundManagerGroupType groupType,
                             GuidCallback guidCallback)
{
    SoundManagerGroupBase* group = nullptr;
    if (!TryGetSoundGroup(groupType, group))
        return;
    Social::Sound::SoundSource* source = group->GetSource();
    if (!source)
        return;
    // Comes before the clip check, so a null clip still silences what the source was playing.
    source->Stop();
    if (!clip)
        return;
    source->SetClip(std::move(clip));
    source->Play(std::move(callback));
    // The id handed out here is what StopLoopSound needs to find this source again; for the other
    // groups guidCallback is ignored.
    if (groupType == SoundManagerGroupType::Loop && guidCallback)
        guidCallback(source->Guid());
}

void SoundManager::PlaySoundWithFadeInOut(const std::string& path, Callback callback,
                                          SoundManagerGroupType groupType)
{
    SoundManagerGroupBase* group = nullptr;
    // Returns before touching the music, so a sound that cannot be heard does not make the music
    // dip.
    if (!TryGetSoundGroup(groupType, group))
        return;
    if (Music)
    {
        // The dip is a chain of two fades: when the fade-out ends, its callback starts the
        // fade-in. Its length comes from those fades and not from the clip, and only the main
        // player takes part.
        Music->Animate(FadeOptions::SoundFadeOut.WithCallback(
            [](FadeAnimator* animator, bool cancelled)
            {
                // A cancelled fade-out must not go on to the fade-in, which would replace whatever
                // stopped it.
                if (!cancelled && animator)
                    animator->StartFade(FadeOptions::SoundFadeIn);
            }));
    }
    PlaySound(path, std::move(callback), groupType, nullptr);
}

void SoundManager::StopLoopSound(const std::string& guid)
{
    SoundManagerGroupBase* group = nullptr;
    if (!TryGetSoundGroup(SoundManagerGroupType::Loop, group))
        return;
    if (Social::Sound::SoundSource* source = group->GetSource(guid))
    {
        source->Stop();
        source->SetClip(nullptr);
    }
}

bool SoundManager::TryGetSoundGroup(SoundManagerGroupType groupType, SoundManagerGroupBase*& group)
{
    // Cleared first, so the caller holds null whenever the result is false.
    group = nullptr;
    const auto& groups = State().soundGroups;
    auto found = groups.find(groupType);
    // Volume is a float, so a small threshold is used and not a test for exactly zero: 0.00005
    // counts as muted, 0.001 does not.
    if (found == groups.end() || !found->second || found->second->Volume() < 0.0001f)
        return false;
    group = found->second;
    return true;
}

std::optional<std::string> SoundManager::GetBuildingSound(DictionaryInfo::BuildingType type) const
{
    auto found = _buildings.find(type);
    // A type missing from the table gives nullopt, which the play methods take as nothing to play.
    return found == _buildings.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::optional<std::string> SoundManager::GetBuildingSound(DictionaryInfo::AllianceBuildingType type) const
{
    auto found = _allianceBuildings.find(type);
    return found == _allianceBuildings.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::optional<std::string> SoundManager::GetBuildingSound(DictionaryInfo::CatacombBuildingType type) const
{
    auto found = RorerodBuildings.find(type);
    return found == RorerodBuildings.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Builds the path itself and skips PlaySoundByName, so the blocked name neither stops a building
// sound nor is changed by it.
void SoundManager::PlaySoundByBuildingType(DictionaryInfo::BuildingType type)
{
    if (!Init())
        return;
    if (auto sound = GetBuildingSound(type))
        PlaySoundWithFadeInOut(PATH_BUILDINGS + *sound + FORMAT_MP3, nullptr,
                               SoundManagerGroupType::Inclusive);
}

// Trap, for example, becomes "resources/sounds/trap_workshop" plus the bundle extension.
void SoundManager::PlaySoundByBuildingId(DictionaryInfo::AllianceBuildingType type)
{
    if (auto sound = GetBuildingSound(type))
        PlaySoundWithFadeInOut(PATH_BUILDINGS + *sound + FORMAT_MP3, nullptr,
                               SoundManagerGroupType::Inclusive);
}

// Uses the subfolder path: RorerodForge becomes
// "resources/sounds/rorerod/rorerod_blacksmith_entry" plus the extension.
void SoundManager::PlaySoundByBuildingType(DictionaryInfo::CatacombBuildingType type)
{
    if (auto sound = GetBuildingSound(type))
        PlaySoundWithFadeInOut(ROREROD_BUILDINGS_PATH + *sound + FORMAT_MP3, nullptr,
                               SoundManagerGroupType::Inclusive);
}

// Several types share a sound: each lair uses that of its resource, and a city uses the same one
// as the Castle building.
std::string SoundManager::GetLocationSound(LocationType type)
{
    switch (type)
    {
        case LocationType::Undefined:
        case LocationType::Empty:
            return WASTELAND;
        case LocationType::City:
            return PALACE_CLICK;
        case LocationType::Wood:
        case LocationType::WoodLair:
            return RESOURCE_WOOD;
        case LocationType::Stone:
        case LocationType::StoneLair:
            return RESOURCE_STONE;
        case LocationType::Metal:
        case LocationType::MetalLair:
            return RESOURCE_IRON;
        case LocationType::Food:
        case LocationType::FoodLair:
            return RESOURCE_FOOD;
        case LocationType::Silver:
        case LocationType::SilverLair:
            return RESOURCE_SILVER;
        case LocationType::Gold:
        case LocationType::GoldLair:
            return RESOURCE_GOLD;
        case LocationType::Monstr:
            return MAP_INVADERS;
        case LocationType::AllianceCity:
            return QZ_CITADEL_WINDOW_OPEN;
        case LocationType::Throne:
            return WINDOW_PLACE_OF_POWER;
        case LocationType::NpcTower:
            return TOWER_OF_POWER;
        case LocationType::PenaltyTower:
            return HEIMDALL_TOWER;
        case LocationType::Barbarian:
            return BARBARIANS_CAMP;
        default:
            return {};
    }
}

void SoundManager::PlaySoundByLocationType(std::optional<LocationType> type)
{
    const std::string sound = GetLocationSound(type.value_or(LocationType::Undefined));
    // An empty result must stop here, because a call to PlaySoundByName would replace the blocked
    // name even without a sound to play.
    if (!sound.empty())
        PlaySoundByName(sound);
}

std::string SoundManager::GetRandomSound(const std::vector<std::string>& sounds)
{
    if (sounds.empty())
        return {};
    // The remainder keeps the index inside the list: a draw of 47 with three names gives index 2.
    return sounds[static_cast<size_t>(Draw100()) % sounds.size()];
}

std::string SoundManager::GetRandomSound(const std::vector<std::string>& sounds, const std::string& prevSound)
{
    // Without a name to give, drawing would never end.
    if (std::none_of(sounds.begin(), sounds.end(),
                     [&](const std::string& sound) { return !sound.empty() && sound != prevSound; }))
    {
        Engine::Log::Error("SoundManager.GetRandomSound: no sound other than '" + prevSound + "' to pick");
        return {};
    }
    std::string sound;
    // Starts empty, so at least one draw is made, then repeats until the name is usable. For
    // RUNE_LOW with "rune_low_1" as the previous sound, a draw of 3 gives index 0 and is rejected,
    // while 4 gives "rune_low_2" and ends the loop.
    while (sound.empty() || sound == prevSound)
        sound = GetRandomSound(sounds);
    return sound;
}

bool SoundManager::CanPlayEventSounds() const
{
    Game* game = Game::Current();
    return game && game->IsStarted() && !game->IsFast();
}

// Brings the shared limiter in line with the switch and the device state, then refreshes the
// players. Switching on fades in; switching off silences at once.
void SoundManager::UpdateMusicOnOff()
{
    if (IsMusicOn() && !IsForegroundMusicPlaying())
    {
        MusicOnOffLimiter->StartFade(FadeOptions::MusicFadeIn);
    }
    else
    {
        // The fade is stopped before the volume is set, since a fade still running would move the
        // volume away from 0 again.
        MusicOnOffLimiter->StopFade();
        MusicOnOffLimiter->SetVolume(0.f);
    }
    SetMusicOnOff();
}

// Refreshes the two players that have a track function. LikeMusic has none and is affected only
// through the shared limiter.
void SoundManager::SetMusicOnOff()
{
    if (Music)
        Music->SetMusicOnOff();
    if (SecondMusic)
        SecondMusic->SetMusicOnOff();
}

// Fades the limiter out but leaves both flags as they are, so ResumeMusic can still tell from them
// whether music is allowed, and the stored setting does not change.
void SoundManager::PauseMusic()
{
    MusicOnOffLimiter->StartFade(FadeOptions::MusicFadeOut);
    SetMusicOnOff();
}

void SoundManager::ResumeMusic()
{
    // A pause may end after the player switched music off or while the device plays other music;
    // fading in then would override both.
    if (!IsMusicOn() || IsForegroundMusicPlaying())
        return;
    MusicOnOffLimiter->StartFade(FadeOptions::MusicFadeIn);
    SetMusicOnOff();
}

// For a change of track without a change of switch: the players ask their functions again and the
// shared limiter is left alone.
void SoundManager::UpdatePlayedMusic()
{
    if (Music)
        Music->UpdateMusic();
    if (SecondMusic)
        SecondMusic->UpdateMusic();
}

SoundManager::MusicChanging SoundManager::GetMapMusicName()
{
    ViewSwitcher* switcher = ViewSwitcher::Instance();
    // Without a switcher the request carries no track, so the current music fades out with the
    // default fade and nothing follows it.
    return switcher ? switcher->GetMusicName(GUILocationType::Undefined)
                    : MusicChanging::CreateDefault(nullptr);
}

SoundManager::MusicChanging SoundManager::GetSecondMusicName()
{
    ViewSwitcher* switcher = ViewSwitcher::Instance();
    return switcher ? switcher->GetSecondMusicName(GUILocationType::Undefined)
                    : MusicChanging::CreateDefault(nullptr);
}

SoundManager::MusicInfoPtr SoundManager::GetAllianceCityMusicName()
{
    return ALLIANCE_CITY_MAP_1;
}

void SoundManager::PlayPreloaderTheme()
{
    if (Music)
        Music->PlayPreloaderTheme();
}

// Stops the main player alone; SecondMusic, LikeMusic and the music switch are left as they are.
void SoundManager::StopMusic()
{
    if (Music)
        Music->Stop();
}
