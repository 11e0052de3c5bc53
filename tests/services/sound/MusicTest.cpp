/*
 * Drives one Music player through loading, playing and fading, and checks which bundles are
 * requested, which track is current and where playback starts. The fixture registers the track
 * names as content. A test builds a player, asks for a track and then advances frames, because a
 * load finishes on a later frame and not inside the request. UpdateMusic and SetMusicOnOff take no
 * track but ask the fixture for _wanted, so tests that call them set it first.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Bundles.h"
#include "services/SoundTestSupport.h"
#include "services/sound/Music.h"
#include "services/sound/MusicChanging.h"
#include "services/sound/SoundSource.h"

using namespace Social::Sound;
using namespace Social::Sound::SoundAnimations;
using testing::ElementsAre;

namespace
{
class MusicTest : public testing::Test
{
protected:
    MusicTest()
    {
        _content.Add(_b->Name, 120.f);
        _content.Add(_c->Name, 120.f);
        _content.Add(_saved->Name, 100.f);
    }

    // The lambda reads _wanted at each call, so the wanted track may change after the player is
    // built. It captures this, so a player must not outlive the fixture; each one is a local of
    // its test body and goes first.
    std::unique_ptr<Music> MakeMusic()
    {
        return std::make_unique<Music>(
            _root, _onOff, 1, [this] { return _wanted; }, nullptr);
    }

    TestSupport::FrameDriver _driver;
    SoundTest::SoundContent _content;
    Engine::SceneObject* _root = Engine::SceneObject::Create("AudioListener");
    std::shared_ptr<VolumeLimiter> _onOff = std::make_shared<VolumeLimiter>();
    MusicInfoPtr _b = std::make_shared<MusicInfo>("b", TimeSettingType::None);
    MusicInfoPtr _c = std::make_shared<MusicInfo>("c", TimeSettingType::None);
    MusicInfoPtr _saved = std::make_shared<MusicInfo>("saved", TimeSettingType::SaveAndRestoreLastPosition);
    MusicChanging _wanted;
};
}  // namespace

TEST_F(MusicTest, TracksAreTheSameIgnoringCase)
{
    // Names that differ only in case must also hash alike, or a hashed container would keep them
    // as two tracks. Two null tracks count as the same, a null and a real one do not.
    auto upper = MusicInfo::FromShortName("City_Map");
    auto lower = MusicInfo::FromShortName("city_map");
    EXPECT_TRUE(MusicInfo::Same(upper, lower));
    EXPECT_EQ(upper->GetHashCode(), lower->GetHashCode());
    EXPECT_EQ(lower->Name, std::string("resources/sounds/musics/city_map") + Bundles::BundleFileExtension);
    EXPECT_EQ(lower->TimeSettingType, TimeSettingType::PlayFromRandomPlace);
    EXPECT_TRUE(MusicInfo::Same(nullptr, nullptr));
    EXPECT_FALSE(MusicInfo::Same(nullptr, lower));
    EXPECT_EQ(MusicInfo::NameOf(nullptr), "");
}

TEST_F(MusicTest, ANewerRequestWinsOverATrackStillLoading)
{
    auto music = MakeMusic();
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(_b));
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(_b));
    EXPECT_THAT(Bundles::Sounds().Requested(), ElementsAre(_b->Name));
    // This request arrives before the load of _b has finished. When the frame runs, _b is unloaded
    // without becoming current, and _c ends up with exactly one reference.
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(_c));
    _driver.RunFrames(1);
    EXPECT_THAT(Bundles::Sounds().Unloaded(), ElementsAre(_b->Name));
    EXPECT_TRUE(MusicInfo::Same(music->CurrentSound(), _c));
    EXPECT_FALSE(music->LoadingSound());
    EXPECT_EQ(music->SoundGroup().GetSource()->Clip()->Name(), _c->Name);
    EXPECT_EQ(Bundles::Sounds().References(_c->Name), 1);
}

TEST_F(MusicTest, ASavedTrackResumesWhereItWouldBeAfterItsLoad)
{
    auto music = MakeMusic();
    // Moves the clock off zero before the first play, so the start position of 0 expected below
    // cannot come from a clock that happens to read zero.
    _driver.RunFrames(1, 0.5);
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(_saved));
    _driver.RunFrames(1, 0.5);
    SoundSource* source = music->SoundGroup().GetSource();
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    _driver.RunFor(42.0, 0.5);
    EXPECT_FLOAT_EQ(source->Time(), 42.f);
    EXPECT_TRUE(music->CleanCurrentSound());
    ASSERT_TRUE(_saved->LastPosition.has_value());
    EXPECT_FLOAT_EQ(*_saved->LastPosition, 42.f);
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(_saved));
    // Cleaning stored position 42 in LastPosition. The load then takes one frame of 1.5 s, and
    // that wait is added to the stored place: 42 + 1.5 = 43.5.
    _driver.RunFrames(1, 1.5);
    EXPECT_FLOAT_EQ(source->Time(), 43.5f);
}

TEST_F(MusicTest, ABattleTrackStartsAtTheOtherPlayersPosition)
{
    auto music = MakeMusic();
    auto battle = MusicInfo::FromShortName("battle");
    _content.Add(battle->Name, 60.f);
    // The position is written into the battle info itself, so the shared track object is changed,
    // not just the returned request.
    MusicChanging changing = MusicChanging::CreateRorerodBattle(battle, 12.5f);
    EXPECT_EQ(changing.TimeSettingType, TimeSettingType::RestoreLastPosition);
    EXPECT_FLOAT_EQ(*battle->LastPosition, 12.5f);
    EXPECT_FLOAT_EQ(changing.FadeInNext.ChangeValue, FadeOptions::RorerodBattleMusicFadeIn.ChangeValue);
    music->PlaySoundByNameWithFadeIn(changing);
    _driver.RunFrames(1, 0.25);
    // The given 12.5 plus the 0.25 s frame spent loading makes 12.75.
    EXPECT_FLOAT_EQ(music->SoundGroup().GetSource()->Time(), 12.75f);
    EXPECT_EQ(MusicChanging::CreateRorerodBattle(nullptr, 3.f).TimeSettingType, TimeSettingType::None);
}

TEST_F(MusicTest, TheSameTrackOnlyFadesBackIn)
{
    _wanted = MusicChanging::CreateDefault(_b);
    auto music = MakeMusic();
    music->UpdateMusic();
    _driver.RunFor(2.0);
    SoundSource* source = music->SoundGroup().GetSource();
    auto* platform = source->Source();
    EXPECT_EQ(platform->PlayCount(), 1);
    EXPECT_FLOAT_EQ(music->Animator()->Volume(), Music::MaxMusicVolume);
    // Pulls the fader down by hand, so the second UpdateMusic has something to raise. The play
    // count and the request log then show that it neither restarted nor reloaded the track.
    music->Animator()->SetVolume(0.2f);
    music->UpdateMusic();
    EXPECT_EQ(music->Animator()->Options().VolumeTo, FadeOptions::MusicFadeIn.VolumeTo);
    _driver.RunFor(1.0);
    EXPECT_EQ(platform->PlayCount(), 1);
    EXPECT_THAT(Bundles::Sounds().Requested(), ElementsAre(_b->Name));
    EXPECT_FLOAT_EQ(music->Animator()->Volume(), Music::MaxMusicVolume);
}

TEST_F(MusicTest, NothingLoadsWhileTheOnOffLimitIsZero)
{
    _wanted = MusicChanging::CreateDefault(_b);
    auto music = MakeMusic();
    _onOff->SetVolume(0.f);
    music->UpdateMusic();
    music->SetMusicOnOff();
    _driver.RunFrames(2);
    EXPECT_TRUE(Bundles::Sounds().Requested().empty());
    EXPECT_FALSE(music->CurrentSound());
    _onOff->SetVolume(0.5f);
    // The limit has to be raised before this call, which then fetches the wanted track by itself
    // without another UpdateMusic.
    music->SetMusicOnOff();
    _driver.RunFrames(1);
    EXPECT_TRUE(MusicInfo::Same(music->CurrentSound(), _b));
}

TEST_F(MusicTest, AMissingTrackStaysCurrentAndSilent)
{
    // No content is registered under this name, so its load brings no clip.
    auto missing = MusicInfo::FromShortName("missing");
    auto music = MakeMusic();
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(missing));
    _driver.RunFrames(1);
    EXPECT_TRUE(MusicInfo::Same(music->CurrentSound(), missing));
    EXPECT_FALSE(music->SoundGroup().GetSource()->IsPlaying());
    // The same track again loads nothing.
    music->PlaySoundByNameWithFadeIn(MusicChanging::CreateDefault(missing));
    EXPECT_EQ(Bundles::Sounds().Requested().size(), 1u);
}
