/*
 * Tests SoundManager as a whole: stored switches, playing by name, group lookup, the sound
 * catalogue and the music players. The base fixture registers clips; a test that plays something
 * makes the game ready, asks for a sound and runs frames so the load can finish. What was asked
 * for is read from the loader's log, and what is heard from group sources and limiters. The music
 * fixture adds a view switcher, because the map track follows the current view. Byte-writing
 * helpers build a zipped WAV for the preloader theme, which is read from a resource folder and not
 * through the loader.
 */
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Bundles.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Resources.h"
#include "services/SoundTestSupport.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundSource.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "views/framework/ViewSwitcher.h"

using namespace Social::Sound;
using Engine::PreferenceStore;
using Quorvel::Norveks::Server::API::Dictionary::LocationType;
using SoundTest::SoundPath;
using testing::ElementsAre;

namespace
{
// Gives a source of the group, or null if the manager has no group of that type. For Exclusive
// this is the one source that plays everything there. An Inclusive group hands out an idle or new
// source instead, so this cannot be used to watch a sound already playing in it.
SoundSource* GroupSource(SoundManagerGroupType type)
{
    SoundManagerGroupBase* group = nullptr;
    if (!SoundManager::TryGetSoundGroup(type, group))
        return nullptr;
    return group->GetSource();
}

class SoundManagerTest : public testing::Test
{
protected:
    SoundManagerTest()
    {
        // Only these names and the two map tracks have a clip. Another name still shows up in the
        // loader's log when requested, but nothing can play.
        for (const char* name : {"window_close", "a", "b", "attack", "palace_click", "wasteland"})
            _content.AddSound(name, 2.f);
        _content.Add(SoundManager::CITY_MAP->Name, 180.f);
        _content.Add(SoundManager::GLOBAL_MAP->Name, 180.f);
    }

    // The sound requests the loader saw, as sound names.
    std::vector<std::string> Requested() const
    {
        std::vector<std::string> names;
        // The entries are full bundle paths, so callers compare them with SoundPath(name) or a
        // track's Name and not with the bare sound name.
        for (const auto& path : Bundles::Sounds().Requested())
            names.push_back(path);
        return names;
    }

    // The first call creates the manager, which reads the stored switches and writes missing ones.
    // A test that needs certain preferences must store them before it calls this.
    SoundManager& Manager()
    {
        SoundManager& manager = SoundManager::Instance();
        return manager;
    }

    TestSupport::FrameDriver _driver;
    SoundTest::SoundContent _content;
};
}  // namespace

TEST_F(SoundManagerTest, AFreshInstallStartsWithSoundAndMusicOnAndStoresBoth)
{
    // The key has to be absent at this point, or the test would see a stored value and not the
    // default.
    EXPECT_FALSE(PreferenceStore::HasKey(SoundManager::IS_SOUND_KEY));
    Manager();
    EXPECT_TRUE(SoundManager::IsSoundOn());
    EXPECT_TRUE(SoundManager::IsMusicOn());
    // The fallback of -1 tells a stored 1 apart from a key that was never written.
    EXPECT_EQ(PreferenceStore::GetInt(SoundManager::IS_SOUND_KEY, -1), 1);
    EXPECT_EQ(PreferenceStore::GetInt(SoundManager::IS_MUSIC_KEY, -1), 1);
}

TEST_F(SoundManagerTest, StoredSwitchesAreRead)
{
    PreferenceStore::SetInt(SoundManager::IS_SOUND_KEY, 0);
    PreferenceStore::SetInt(SoundManager::IS_MUSIC_KEY, 0);
    Manager();
    EXPECT_FALSE(SoundManager::IsSoundOn());
    EXPECT_FALSE(SoundManager::IsMusicOn());
    // A switch that is off is simply a limiter at 0. Groups take the lowest of their limits, so
    // this one value silences all groups that use it.
    EXPECT_FLOAT_EQ(SoundManager::SoundOnOffLimiter()->Volume(), 0.f);
    EXPECT_FLOAT_EQ(Manager().MusicOnOffLimiter->Volume(), 0.f);
}

TEST_F(SoundManagerTest, NothingPlaysBeforeTheGameIsReady)
{
    Game* game = SoundTest::MakeReadyGame();
    game->SetIsReady(false);
    // A request made too early is lost completely: it does not reach the loader, is not kept for
    // later and does not set the block it asks for. That is why the plain request for the same
    // name plays further down.
    Manager().PlaySoundByName("a", "a");
    EXPECT_EQ(Manager().BlockedSound(), "");
    _driver.RunFrames(1);
    EXPECT_TRUE(Requested().empty());
    EXPECT_FALSE(Manager().IsInited());
    game->SetIsReady(true);
    Manager().PlaySoundByName("a");
    // Initialisation is done by the first request that finds the game ready, not by creating the
    // manager.
    EXPECT_TRUE(Manager().IsInited());
    EXPECT_THAT(Requested(), ElementsAre(SoundPath("a")));
}

TEST_F(SoundManagerTest, TheSoundSwitchMutesTheEffectGroups)
{
    SoundTest::MakeReadyGame();
    SoundManager::SetIsSoundOn(false);
    EXPECT_EQ(PreferenceStore::GetInt(SoundManager::IS_SOUND_KEY, -1), 0);
    Manager().PlaySoundByName("window_close");
    _driver.RunFrames(1);
    // With the switch off the request stops before the loader, so no bundle is loaded for a sound
    // that could not be heard.
    EXPECT_TRUE(Requested().empty());
    SoundManager::SetIsSoundOn(true);
    Manager().PlaySoundByName("window_close");
    _driver.RunFrames(1);
    // The request named no group, and the sound lands in the exclusive one.
    SoundSource* exclusive = GroupSource(SoundManagerGroupType::Exclusive);
    ASSERT_NE(exclusive, nullptr);
    EXPECT_TRUE(exclusive->IsPlaying());
    EXPECT_EQ(exclusive->Clip()->Name(), SoundPath("window_close"));
}

TEST_F(SoundManagerTest, ASwitchTurnedOffDuringTheLoadSilencesTheSound)
{
    SoundTest::MakeReadyGame();
    Manager().PlaySoundByName("window_close");
    // The switch changes between the request and the frame that completes the load, so checking it
    // at request time is not enough. Turning it on again before the check shows that the sound was
    // dropped and not merely muted.
    SoundManager::SetIsSoundOn(false);
    _driver.RunFrames(1);
    SoundManager::SetIsSoundOn(true);
    EXPECT_FALSE(GroupSource(SoundManagerGroupType::Exclusive)->IsPlaying());
}

TEST_F(SoundManagerTest, TheBlockedNameSuppressesOnlyTheNextRequest)
{
    SoundTest::MakeReadyGame();
    // Each row holds the name asked for, the name to block afterwards and whether the request
    // reaches the loader. The manager compares the name with the current block and then replaces
    // the block with the row's own, whether or not the sound played. An empty name blocks nothing.
    const struct
    {
        const char* name;
        const char* blocked;
        bool plays;
    } steps[] = {
        {"a", "a", true},  // plays and blocks itself
        {"a", "", false},  // blocked, and the block is cleared
        {"a", "", true},   //
        {"b", "b", true},  //
        {"a", "", true},   // another name plays and clears the block on b
        {"b", "", true},   //
    };
    // The log only grows, so a running total checks each row. Five of the six rows play, which
    // leaves it at 5.
    size_t expected = 0;
    for (const auto& step : steps)
    {
        Manager().PlaySoundByName(step.name, step.blocked);
        if (step.plays)
            ++expected;
        EXPECT_EQ(Bundles::Sounds().Requested().size(), expected) << step.name << " blocked " << step.blocked;
        EXPECT_EQ(Manager().BlockedSound(), step.blocked);
    }
}

TEST_F(SoundManagerTest, GroupsWithoutASoundGroupAreDropped)
{
    SoundTest::MakeReadyGame();
    // No sound group exists for these two types, so the requests end before the loader although
    // the name has a clip.
    Manager().PlaySoundByName("a", "", nullptr, SoundManagerGroupType::Ambient);
    Manager().PlaySoundByName("a", "", nullptr, SoundManagerGroupType::Undefined);
    EXPECT_TRUE(Requested().empty());
    SoundManagerGroupBase* group = nullptr;
    EXPECT_FALSE(SoundManager::TryGetSoundGroup(SoundManagerGroupType::Ambient, group));
    EXPECT_TRUE(SoundManager::TryGetSoundGroup(SoundManagerGroupType::LikeMusic, group));
}

TEST_F(SoundManagerTest, AMissingBundleStillCutsTheExclusiveSound)
{
    SoundTest::MakeReadyGame();
    Manager().PlaySoundByName("a");
    _driver.RunFrames(1);
    SoundSource* exclusive = GroupSource(SoundManagerGroupType::Exclusive);
    ASSERT_TRUE(exclusive->IsPlaying());
    // This name has no clip, yet the sound playing before it is stopped and its clip cleared. A
    // failed load therefore leaves the exclusive source silent and does not let the old sound run
    // on.
    Manager().PlaySoundByName("no_such_sound");
    _driver.RunFrames(1);
    EXPECT_FALSE(exclusive->IsPlaying());
    EXPECT_FALSE(exclusive->Clip());
}

TEST_F(SoundManagerTest, OnlyLoopingSoundsHandTheirPlayIdOut)
{
    SoundTest::MakeReadyGame();
    std::vector<std::string> ids;
    auto keep = [&](const std::string& id)
    {
        ids.push_back(id);
    };
    // Both requests get the same callback, but just one id arrives. It belongs to the looping
    // sound, which needs it because only a caller that knows the id can stop it.
    Manager().PlaySoundByName("a", "", nullptr, SoundManagerGroupType::Exclusive, keep);
    Manager().PlaySoundByName("b", "", nullptr, SoundManagerGroupType::Loop, keep);
    _driver.RunFrames(1);
    ASSERT_EQ(ids.size(), 1u);
    SoundManagerGroupBase* loop = nullptr;
    ASSERT_TRUE(SoundManager::TryGetSoundGroup(SoundManagerGroupType::Loop, loop));
    SoundSource* looping = loop->GetSource(ids[0]);
    // The sound runs on for 5 s and ends only when StopLoopSound gets its id, which also clears
    // the clip.
    _driver.RunFor(5.0);
    EXPECT_TRUE(looping->IsPlaying());
    SoundManager::StopLoopSound(ids[0]);
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_FALSE(looping->Clip());
}

TEST_F(SoundManagerTest, RandomPicksNeverRepeatThePreviousName)
{
    // x is excluded as the previous name and the empty entry is never given, which leaves y as the
    // only answer. The pick is random, so one round could pass by luck; 200 rounds make a slip
    // show.
    for (int i = 0; i < 200; ++i)
    {
        const std::string pick = SoundManager::GetRandomSound({"x", "", "y"}, "x");
        EXPECT_EQ(pick, "y");
    }
    std::set<std::string> seen;
    // If the three names are drawn evenly, the chance that 500 draws miss one is about 3 ×
    // (2/3)^500, far too small to make the test fail now and then.
    for (int i = 0; i < 500; ++i)
        seen.insert(SoundManager::GetRandomSound(SoundManager::RUNE_LOW));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(SoundManager::GetRandomSound({}), "");
}

TEST_F(SoundManagerTest, ARandomPickWithNothingElseToGiveEndsWithNothing)
{
    // Drawing until another name comes would never end.
    TestSupport::LogCapture log;
    // The previous name is excluded and the other entry is empty, so no candidate is left. The
    // result is an empty name together with a logged error.
    EXPECT_EQ(SoundManager::GetRandomSound({"x", ""}, "x"), "");
    EXPECT_EQ(SoundManager::GetRandomSound({}, ""), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "GetRandomSound"));
}

TEST_F(SoundManagerTest, TheCatalogueHoldsEveryNamedSoundOnce)
{
    const auto& names = SoundManager::SoundNames();
    // Both counts must be kept in step with the catalogue. A new sound raises this one, and raises
    // 182 as well if its value in capitals equals its constant name. CLICK_BASE, with the value
    // rorerod/rorerod_main_click, adds to the first count only.
    EXPECT_EQ(names.size(), 286u);
    std::set<std::string> constants;
    size_t namedAsValue = 0;
    for (const auto& [constant, value] : names)
    {
        constants.insert(constant);
        std::string upper = value;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, and a plain char may be negative.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == constant)
            ++namedAsValue;
    }
    // A set drops duplicates, so equal sizes prove that no constant is listed twice. Two constants
    // may still share a value.
    EXPECT_EQ(constants.size(), names.size());
    EXPECT_EQ(namedAsValue, 182u);
    EXPECT_STREQ(SoundManager::CLICK_BASE, "rorerod/rorerod_main_click");
    EXPECT_STREQ(SoundManager::ENCHANT_FAILED, "qz_dazivu_upgrade_failed");
    EXPECT_STREQ(SoundManager::ROREROD_BATTLE_MUSIC_WIN, "rorerod/Rorerod_BattleWin_Music");
    EXPECT_EQ(SoundManager::FAIR_PAYED_VO_ATTACKS.size(), 5u);
    EXPECT_EQ(SoundManager::ROREROD_FREEZE_END.back(), "rorerod/rorerod_frozen_out_3");
}

TEST_F(SoundManagerTest, LocationsAndBuildingsMapToTheirSounds)
{
    SoundTest::MakeReadyGame();
    // Several types may share a sound, as Empty and Undefined do. An empty string means that the
    // type has none.
    const struct
    {
        LocationType type;
        const char* sound;
    } cases[] = {
        {LocationType::Empty, "wasteland"},
        {LocationType::Undefined, "wasteland"},
        {LocationType::City, "palace_click"},
        {LocationType::GoldLair, "resource_gold"},
        {LocationType::Metal, "resource_iron"},
        {LocationType::Monstr, "map_invaders"},
        {LocationType::Barbarian, "paladins_camp"},
        {LocationType::PenaltyTower, "heimdall_tower"},
        {LocationType::Wonder, ""},
        {LocationType::HoneyTower, ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(SoundManager::GetLocationSound(entry.type), entry.sound);
    // A missing type is treated like an empty place and plays wasteland. Wonder maps to an empty
    // name, which is never sent to the loader, so the log holds one entry.
    Manager().PlaySoundByLocationType(std::nullopt);
    Manager().PlaySoundByLocationType(LocationType::Wonder);
    EXPECT_THAT(Requested(), ElementsAre(SoundPath("wasteland")));

    // The lookup accepts three separate building enums. For Undefined it returns no value at all,
    // whereas the location lookup returns an empty string.
    EXPECT_EQ(Manager().GetBuildingSound(DictionaryInfo::BuildingType::Council), "advisor_build");
    EXPECT_EQ(Manager().GetBuildingSound(DictionaryInfo::AllianceBuildingType::Trap), "trap_workshop");
    EXPECT_EQ(Manager().GetBuildingSound(DictionaryInfo::CatacombBuildingType::RorerodStore),
              "rorerod_store_entry");
    EXPECT_FALSE(Manager().GetBuildingSound(DictionaryInfo::BuildingType::Undefined));
    Manager().PlaySoundByBuildingType(DictionaryInfo::CatacombBuildingType::RorerodForge);
    EXPECT_EQ(Requested().back(), std::string("resources/sounds/rorerod/rorerod_blacksmith_entry") +
                                      Bundles::BundleFileExtension);
}

namespace
{
// Adds what music needs on top of the clips: a ready game and a view switcher. The base
// constructor has already run by then, so both map tracks are registered.
class SoundManagerMusicTest : public SoundManagerTest
{
protected:
    SoundManagerMusicTest()
    {
        SoundTest::MakeReadyGame();
        _switcher = Engine::SceneObject::Create("ViewSwitcher")->AddComponent<ViewSwitcher>();
    }

    // The main music is audible at the lower of the switch fader and its own fader.
    float MainMusicVolume() { return Manager().Music->SoundGroup().Volume(); }

    ViewSwitcher* _switcher = nullptr;
};
}  // namespace

TEST_F(SoundManagerMusicTest, TheViewsTrackFadesIn)
{
    // The switcher is still in its starting view, for which the city map is the track. Two seconds
    // cover the load and the whole fade, so the volume has settled at 0.9.
    Manager().UpdatePlayedMusic();
    _driver.RunFor(2.0);
    EXPECT_TRUE(MusicInfo::Same(Manager().Music->CurrentSound(), SoundManager::CITY_MAP));
    EXPECT_FLOAT_EQ(MainMusicVolume(), 0.9f);
    // Outside the dungeon the second player has no track.
    EXPECT_FALSE(Manager().SecondMusic->CurrentSound());
    _switcher->SetCurrentViewType(GUILocationType::World);
    _switcher->PlayMapMusic();
    _driver.RunFor(4.0);
    EXPECT_TRUE(MusicInfo::Same(Manager().Music->CurrentSound(), SoundManager::GLOBAL_MAP));
}

TEST_F(SoundManagerMusicTest, WithMusicOffAViewChangeLoadsNothingUntilMusicIsOn)
{
    SoundManager::SetIsMusicOn(false);
    EXPECT_FLOAT_EQ(Manager().MusicOnOffLimiter->Volume(), 0.f);
    Manager().UpdatePlayedMusic();
    _driver.RunFrames(2);
    EXPECT_TRUE(Requested().empty());
    // The track wanted while music was off is not forgotten: switching music on loads it without
    // another UpdatePlayedMusic.
    SoundManager::SetIsMusicOn(true);
    EXPECT_EQ(PreferenceStore::GetInt(SoundManager::IS_MUSIC_KEY, -1), 1);
    _driver.RunFor(2.0);
    EXPECT_THAT(Requested(), ElementsAre(SoundManager::CITY_MAP->Name));
    EXPECT_FLOAT_EQ(MainMusicVolume(), 0.9f);
}

TEST_F(SoundManagerMusicTest, PauseKeepsTheMusicAtFivePercent)
{
    Manager().UpdatePlayedMusic();
    _driver.RunFor(2.0);
    Manager().PauseMusic();
    // Records the lowest point over 240 frames, since the fade must come down to 0.05 and also
    // never go under it. Because it stops short of 0, the source goes on playing and ResumeMusic
    // only has to raise the volume.
    float lowest = 1.f;
    for (int i = 0; i < 240; ++i)
    {
        _driver.RunFrames(1);
        lowest = std::min(lowest, Manager().MusicOnOffLimiter->Volume());
    }
    EXPECT_NEAR(lowest, 0.05f, 1e-5f);
    Manager().ResumeMusic();
    _driver.RunFor(2.0);
    EXPECT_FLOAT_EQ(Manager().MusicOnOffLimiter->Volume(), 0.9f);
    EXPECT_TRUE(Manager().Music->SoundGroup().GetSource()->IsPlaying());
}

TEST_F(SoundManagerMusicTest, OtherMusicOnTheDeviceSilencesOursAndResumeWaits)
{
    Manager().UpdatePlayedMusic();
    _driver.RunFor(2.0);
    // The flag works at once, with no frame run before the check.
    SoundManager::SetIsForegroundMusicPlaying(true);
    EXPECT_FLOAT_EQ(MainMusicVolume(), 0.f);
    // Resuming cannot override the flag. The volume stays at 0 until the flag is cleared, and then
    // comes back without a further ResumeMusic.
    Manager().ResumeMusic();
    _driver.RunFor(1.0);
    EXPECT_FLOAT_EQ(MainMusicVolume(), 0.f);
    SoundManager::SetIsForegroundMusicPlaying(false);
    _driver.RunFor(2.0);
    EXPECT_FLOAT_EQ(MainMusicVolume(), 0.9f);
}

TEST_F(SoundManagerMusicTest, ABuildingSoundLowersTheMainMusicWhileItPlays)
{
    Manager().UpdatePlayedMusic();
    _driver.RunFor(2.0);
    Manager().PlaySoundByBuildingType(DictionaryInfo::BuildingType::Castle);
    // The fader drops to three quarters of its level, 0.9 × 0.75 = 0.675, within the request
    // itself and before the clip has loaded.
    EXPECT_FLOAT_EQ(Manager().Music->Animator()->Volume(), 0.675f);
    EXPECT_EQ(Requested().back(), SoundPath("palace_click"));
    _driver.RunFrames(1);
    SoundSource* inclusive = GroupSource(SoundManagerGroupType::Inclusive);
    ASSERT_NE(inclusive, nullptr);
    _driver.RunFor(0.3);
    EXPECT_FLOAT_EQ(Manager().Music->Animator()->Volume(), 0.675f);
    // About 1.3 s after the load the fader is back at 0.9 without any call from the test.
    _driver.RunFor(1.0);
    EXPECT_FLOAT_EQ(Manager().Music->Animator()->Volume(), 0.9f);
}

namespace
{
// Computes the CRC-32 that zip uses, one bit at a time and lowest bit first. The register starts
// as all ones and is inverted at the end, so empty data gives 0. Inside the loop, 0u - (crc & 1u)
// is all ones if the low bit is set and 0 if not, which mixes in the polynomial without a branch.
uint32_t Crc32(const std::vector<uint8_t>& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data)
    {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the low 16 bits, low byte first, as both WAV and zip expect. Higher bits are cut off by
// the casts: 0x0403 becomes the bytes 03 04.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // The low half must go first to keep the whole value little-endian: 0x04034b50 becomes 50 4b
    // 03 04.
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

// A RIFF WAVE header with `seconds` of 8 kHz mono 8-bit silence.
std::vector<uint8_t> Wave(uint32_t seconds)
{
    // One byte per sample at 8000 samples a second: 30 s take 240000 bytes.
    const uint32_t dataSize = 8000u * seconds;
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // Counts all bytes after this field: 4 for WAVE, 24 for the format chunk with its header and 8
    // for the data chunk's header, plus the samples. For 30 s that is 240036.
    Put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Size of the format fields that follow: PCM, one channel, 8000 samples a second, 8000 bytes a
    // second, 1 byte per frame and 8 bits per sample. The byte rate must equal the sample rate
    // times the frame size.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 8000);
    Put32(out, 8000);
    Put16(out, 1);
    Put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataSize);
    // Samples of 8 bits are unsigned in WAV, so silence is the midpoint 0x80 and not 0.
    out.resize(out.size() + dataSize, 0x80);
    return out;
}

// A zip archive holding one stored (uncompressed) entry.
std::vector<uint8_t> StoredZip(const std::string& name, const std::vector<uint8_t>& data)
{
    const uint32_t crc = Crc32(data);
    const auto size = static_cast<uint32_t>(data.size());
    std::vector<uint8_t> out;
    // Starts the local header. The method field is 0, meaning stored, and so the packed and
    // unpacked sizes written further down are the same number.
    Put32(out, 0x04034b50u);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(name.size()));
    Put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    // Taken once the entry's name and data are written, because the end record has to point to
    // this offset.
    const auto central = static_cast<uint32_t>(out.size());
    // Starts the directory entry, whose checksum, sizes and name must agree with the local header.
    Put32(out, 0x02014b50u);
    Put16(out, 20);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(name.size()));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 0);
    // Offset of the local header, 0 because the archive begins with it.
    Put32(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    // Measured before the end record is added, so it covers the directory entry alone: 46 fixed
    // bytes plus the name, or 65 for preloader_theme.wav.
    const auto centralSize = static_cast<uint32_t>(out.size()) - central;
    Put32(out, 0x06054b50u);
    Put16(out, 0);
    Put16(out, 0);
    // One entry on this disk and one in total; both counts must match the single directory entry
    // above.
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, centralSize);
    Put32(out, central);
    Put16(out, 0);
    return out;
}
}  // namespace

TEST_F(SoundManagerMusicTest, ThePreloaderThemePlaysUntilTheFirstTrackReplacesIt)
{
    TestSupport::TempDir resources;
    std::filesystem::create_directories(resources / "resources/sounds/musics");
    {
        // The .bytes file is really a zip with one WAV inside. The enclosing block closes the
        // stream, so the file is complete before the theme is read.
        const auto zip = StoredZip("preloader_theme.wav", Wave(30));
        std::ofstream file(resources / "resources/sounds/musics/preloader_theme.bytes", std::ios::binary);
        file.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    }
    Engine::Resources::SetRoot(resources.Path());
    // Start-up plays the theme while the game is not ready yet.
    Game::Current()->SetIsReady(false);
    Manager().PlayPreloaderTheme();
    // No frame has run since the call, so the theme starts at once, while sounds from the loader
    // need a frame first.
    SoundSource* source = Manager().Music->SoundGroup().GetSource();
    ASSERT_TRUE(source->IsPlaying());
    // Keeping the clip lets the test compare it later and ask about its audio data after the
    // source has moved on.
    auto theme = source->Clip();
    EXPECT_FLOAT_EQ(theme->Length(), 30.f);
    EXPECT_TRUE(Manager().Music->IsPreloaderThemePending());
    _driver.RunFor(3.0);
    EXPECT_GT(source->Time(), 2.9f);
    // A second call restarts the theme instead of loading it again.
    Manager().PlayPreloaderTheme();
    EXPECT_EQ(source->Clip(), theme);
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    // The first map track takes the source over and the theme is released.
    Game::Current()->SetIsReady(true);
    Manager().UpdatePlayedMusic();
    _driver.RunFor(1.0);
    EXPECT_NE(source->Clip(), theme);
    EXPECT_FALSE(Manager().Music->IsPreloaderThemePending());
    EXPECT_FALSE(theme->AudioDataLoaded());
}

TEST_F(SoundManagerMusicTest, AMissingOrBrokenPreloaderThemeIsSkipped)
{
    TestSupport::TempDir resources;
    // The folder is still empty, which gives the missing case. The text file written later gives
    // the broken one, and in both the source simply stays idle.
    Engine::Resources::SetRoot(resources.Path());
    Manager().PlayPreloaderTheme();
    EXPECT_FALSE(Manager().Music->SoundGroup().GetSource()->IsPlaying());
    std::filesystem::create_directories(resources / "resources/sounds/musics");
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the next call reads it.
    std::ofstream(resources / "resources/sounds/musics/preloader_theme.bytes") << "not a bundle";
    Manager().PlayPreloaderTheme();
    EXPECT_FALSE(Manager().Music->SoundGroup().GetSource()->IsPlaying());
}
