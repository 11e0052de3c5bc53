/*
 * Checks how the device's volume, headset and other apps' music are polled and turned into a
 * Changed event. A test sets values on AudioManagerService, lets FrameDriver pass the next
 * two-second poll, then reads the checker and the event count. SystemVolume, IsHeadset and
 * IsExternalMusicPlaying return what the last poll stored, whereas the methods beginning with Get
 * probe the device at once. Platform name and API level choose which probes are used, so tests set
 * them before probing.
 */
#include <gtest/gtest.h>

#include "platform/device/AudioManagerService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "services/SoundTestSupport.h"
#include "services/device/DeviceSoundStateChecker.h"
#include "services/sound/SoundManager.h"

using Device::AudioManagerService;
using Device::DeviceInfo;

namespace
{
class DeviceSoundStateCheckerTest : public testing::Test
{
protected:
    DeviceSoundStateCheckerTest()
    {
        // The frame driver is a member and therefore exists before this body runs. Changed is
        // static, so subscribing does not create the checker; each test does that itself, after
        // its own settings.
        SoundTest::MakeReadyGame();
        DeviceSoundStateChecker::Changed().Add([this] { ++_changed; });
    }

    TestSupport::FrameDriver _driver;
    int _changed = 0;
};
}  // namespace

TEST_F(DeviceSoundStateCheckerTest, TheFirstChangeIsQuietAndLaterOnesArriveAfterTheirDelay)
{
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    // -1 means not measured yet, which keeps it apart from a real volume of 0.
    EXPECT_EQ(checker.SystemVolume(), -1);
    _driver.RunFor(2.05);
    EXPECT_EQ(checker.SystemVolume(), 0);  // measured: a change, but the first one
    _driver.RunFor(1.0);
    EXPECT_EQ(_changed, 0);
    AudioManagerService::Set().volume = 7;
    _driver.RunFor(1.0);  // the poll at 4 s sees it
    // On a range of 0 to 15, 7 is 46.67 percent, and the fraction is cut.
    EXPECT_EQ(checker.SystemVolume(), 46);
    // The clock stands at 4.25 s here and at 4.4 s after the next run, so the event comes between
    // 0.25 and 0.4 s after the poll at 4 s.
    _driver.RunFor(0.2);
    EXPECT_EQ(_changed, 0);
    _driver.RunFor(0.15);
    EXPECT_EQ(_changed, 1);
    _driver.RunFor(4.0);  // nothing new
    EXPECT_EQ(_changed, 1);
}

TEST_F(DeviceSoundStateCheckerTest, WithTheSoundStateSwitchOffOnlyTheMusicIsWatched)
{
    // Set before the checker is created, so that its first poll already obeys the switch.
    DeviceSoundStateChecker::SetSoundStateEnabled([] { return false; });
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    AudioManagerService::Set().activePlaybacks = 2;
    _driver.RunFor(2.05);  // first change: external music
    AudioManagerService::Set().volume = 15;
    AudioManagerService::Set().outputDevices = {4};
    // Passes the poll at 4 s. The new volume and output device raise no event, and the counts
    // below show that they are not even queried.
    _driver.RunFor(2.5);
    EXPECT_EQ(_changed, 0);
    EXPECT_EQ(checker.SystemVolume(), -1);
    EXPECT_FALSE(checker.IsHeadset());
    EXPECT_EQ(AudioManagerService::Calls().Count("getStreamVolume"), 0u);
    EXPECT_EQ(AudioManagerService::Calls().Count("getDevices"), 0u);
    AudioManagerService::Set().activePlaybacks = 1;
    _driver.RunFor(2.5);
    EXPECT_EQ(_changed, 1);
    EXPECT_FALSE(checker.IsExternalMusicPlaying());
    // The audio service is fetched once and kept across polls.
    EXPECT_EQ(AudioManagerService::Calls().Count("getSystemService"), 1u);
}

TEST_F(DeviceSoundStateCheckerTest, OtherMusicNeedsApiLevel26AndMoreThanOurOwnPlayback)
{
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    // A single playback is taken to be the game's own, so other music needs at least two.
    AudioManagerService::Set().activePlaybacks = 1;
    EXPECT_FALSE(checker.GetExternalMusicPlaying());
    AudioManagerService::Set().activePlaybacks = 3;
    EXPECT_TRUE(checker.GetExternalMusicPlaying());
    // Three playbacks are still active; the lower API level alone turns the answer to false.
    DeviceInfo::SetAndroidApiLevel(25);
    EXPECT_FALSE(checker.GetExternalMusicPlaying());
    DeviceInfo::SetAndroidApiLevel(30);
    // A failing audio service reads as no other music instead of passing the failure on.
    AudioManagerService::Set().failing = true;
    EXPECT_FALSE(checker.GetExternalMusicPlaying());
}

TEST_F(DeviceSoundStateCheckerTest, VolumeIsThePercentOfTheStreamRange)
{
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    // The percentage is (current - min) * 100 / (max - min), held within 0 to 100: for 2..12 at 7
    // that is 500 / 10 = 50. At API 27 the minimum is left out, so 6 of 12 gives 50, where 2..12
    // would give 40. An empty or reversed range gives 0, which avoids dividing by zero.
    const struct
    {
        int32_t api, min, max, current, percent;
    } cases[] = {
        {34, 2, 12, 7, 50},   {34, 2, 12, 20, 100}, {34, 2, 12, 0, 0}, {27, 2, 12, 6, 50},
        {34, 0, 15, 15, 100}, {34, 0, 3, 1, 33},    {34, 5, 5, 5, 0},  {34, 9, 4, 6, 0},
    };
    for (const auto& entry : cases)
    {
        DeviceInfo::SetAndroidApiLevel(entry.api);
        AudioManagerService::Set().minVolume = entry.min;
        AudioManagerService::Set().maxVolume = entry.max;
        AudioManagerService::Set().volume = entry.current;
        EXPECT_EQ(checker.GetSystemVolume(), entry.percent)
            << "api " << entry.api << " " << entry.min << ".." << entry.max << " at " << entry.current;
    }
    AudioManagerService::Set().failing = true;
    EXPECT_EQ(checker.GetSystemVolume(), 0);
}

TEST_F(DeviceSoundStateCheckerTest, HeadphonesAreTheHeadsetKindsOfOutput)
{
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    AudioManagerService::Set().outputDevices = {2, 24};
    EXPECT_FALSE(checker.GetDetectHeadset());
    for (int32_t type : {3, 4, 5, 7, 8, 22})
    {
        // Type 2 stays in the list, so one matching device among others is enough.
        AudioManagerService::Set().outputDevices = {2, type};
        EXPECT_TRUE(checker.GetDetectHeadset()) << type;
    }
    // At this level the Bluetooth flag decides. The device list is emptied so that it cannot be
    // the source of the answer.
    DeviceInfo::SetAndroidApiLevel(22);
    AudioManagerService::Set().outputDevices = {};
    EXPECT_FALSE(checker.GetDetectHeadset());
    AudioManagerService::Set().bluetoothA2dp = true;
    EXPECT_TRUE(checker.GetDetectHeadset());
}

TEST_F(DeviceSoundStateCheckerTest, OffAndroidNothingIsProbed)
{
    Engine::Application::SetPlatformName("Linux");
    DeviceSoundStateChecker& checker = DeviceSoundStateChecker::Instance();
    AudioManagerService::Set().activePlaybacks = 5;
    AudioManagerService::Set().volume = 10;
    EXPECT_FALSE(checker.GetExternalMusicPlaying());
    EXPECT_EQ(checker.GetSystemVolume(), 0);
    // Off Android the bridge is not called at all, as opposed to being called and its values
    // ignored.
    EXPECT_TRUE(AudioManagerService::Calls().Calls().empty());
}

TEST_F(DeviceSoundStateCheckerTest, TheSoundManagerSilencesItsMusicWhileOtherMusicPlays)
{
    // Both singletons must exist before the change: one notices the other music, the other reacts
    // to it.
    SoundManager::Instance();
    DeviceSoundStateChecker::Instance();
    _driver.RunFor(2.05);
    AudioManagerService::Set().activePlaybacks = 2;
    _driver.RunFor(2.5);
    // The game's music keeps playing but is held at volume 0 by the on/off limiter. That is why
    // the sound manager reports it as playing and the checker does not.
    EXPECT_TRUE(SoundManager::IsForegroundMusicPlaying());
    EXPECT_FLOAT_EQ(SoundManager::Instance().MusicOnOffLimiter->Volume(), 0.f);
    EXPECT_FALSE(DeviceSoundStateChecker::Instance().IsGameMusicPlaying());
}
