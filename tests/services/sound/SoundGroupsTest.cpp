/*
 * Checks the layer between volume limiters and audio sources: how groups hand out sources, how
 * limits reach a source's volume and when end callbacks run. A test takes a source from a group,
 * sets a clip, calls Play and then advances the frame driver, so clip ends need no real waiting.
 * The groups differ in what they do when a source is busy: the exclusive one gives the same source
 * again, the others add one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "services/sound/SoundManagerGroupBase.h"
#include "services/sound/SoundSource.h"
#include "services/sound/VolumeLimiter.h"
#include "support/FrameDriver.h"

using namespace Social::Sound;

namespace
{
class SoundGroupsTest : public testing::Test
{
protected:
    // The length is in seconds: a 0.5 clip still plays after 0.4 s and has ended after 0.6 s.
    Audio::AudioClipPtr Clip(float length) { return std::make_shared<Audio::AudioClip>("clip", length); }

    TestSupport::FrameDriver _driver;
    Engine::SceneObject* _root = Engine::SceneObject::Create("AudioListener");
};
}  // namespace

TEST_F(SoundGroupsTest, GroupVolumeIsTheLowestLimit)
{
    SoundManagerGroup group(SoundManagerGroupType::Inclusive, _root);
    EXPECT_FLOAT_EQ(group.Volume(), 0.f);  // no limiter yet
    auto full = std::make_shared<VolumeLimiter>();
    auto low = std::make_shared<VolumeLimiter>();
    low->SetVolume(0.3f);
    group.AddLimiter(full);
    // Adding a limiter twice must register one handler, or a single RemoveLimiter would leave one
    // behind.
    group.AddLimiter(full);
    EXPECT_EQ(full->Changed.Count(), 1u);
    group.AddLimiter(low);
    EXPECT_FLOAT_EQ(group.Volume(), 0.3f);
    SoundSource* source = group.GetSource();
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    // Removal takes the minimum again over what is left, here 1, and pushes it to the source
    // already handed out.
    group.RemoveLimiter(low);
    EXPECT_FLOAT_EQ(group.Volume(), 1.f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.f);
    EXPECT_EQ(low->Changed.Count(), 0u);
}

TEST_F(SoundGroupsTest, ALimiterIgnoresChangesBelowItsThreshold)
{
    auto limiter = std::make_shared<VolumeLimiter>();
    int changed = 0;
    limiter->Changed.Add([&] { ++changed; });
    // This lies about eight float steps below 1, more than the four that EXPECT_FLOAT_EQ forgives,
    // so the volume check shows that the old value was kept.
    limiter->SetVolume(1.f - 0.0000005f);
    EXPECT_EQ(changed, 0);
    EXPECT_FLOAT_EQ(limiter->Volume(), 1.f);
    limiter->SetVolume(0.5f);
    EXPECT_EQ(changed, 1);
}

TEST_F(SoundGroupsTest, AGroupDyingBeforeItsLimiterLeavesNoHandler)
{
    auto limiter = std::make_shared<VolumeLimiter>();
    {
        // The group dies at the end of this block while the limiter lives on. If its handler
        // stayed registered, the later SetVolume would call into a destroyed object.
        SoundManagerGroupSingle group(SoundManagerGroupType::Exclusive, _root);
        group.AddLimiter(limiter);
    }
    EXPECT_EQ(limiter->Changed.Count(), 0u);
    limiter->SetVolume(0.2f);
}

TEST_F(SoundGroupsTest, SourceVolumeIsClamped)
{
    SoundManagerGroupSingle group(SoundManagerGroupType::Exclusive, _root);
    SoundSource* source = group.GetSource();
    source->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.f);
    source->SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.f);
}

TEST_F(SoundGroupsTest, PlayWithoutAClipKeepsNoCallback)
{
    SoundManagerGroupSingle group(SoundManagerGroupType::Exclusive, _root);
    SoundSource* source = group.GetSource();
    int ended = 0;
    // With no clip the callback is dropped at once. Had it been kept, the 0.1 s clip played next
    // without a callback would run it, and ended would be 1.
    source->Play([&] { ++ended; });
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(Clip(0.1f));
    source->Play(nullptr);
    _driver.RunFor(0.5);
    EXPECT_EQ(ended, 0);
}

TEST_F(SoundGroupsTest, ASoundEndsByClearingItsClipThenRunsItsCallback)
{
    SoundManagerGroupSingle group(SoundManagerGroupType::Exclusive, _root);
    SoundSource* source = group.GetSource();
    bool clipGoneAtCallback = false;
    int ended = 0;
    source->SetClip(Clip(0.5f));
    source->Play(
        [&]
        {
            ++ended;
            // The order matters to callers that start the next sound from the callback: clearing
            // afterwards would wipe the clip they had just set.
            clipGoneAtCallback = source->Clip() == nullptr;
        });
    EXPECT_TRUE(source->IsPlaying());
    _driver.RunFor(0.4);
    EXPECT_EQ(ended, 0);
    _driver.RunFor(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(clipGoneAtCallback);
}

TEST_F(SoundGroupsTest, ExclusiveCutsThePreviousSoundWithoutItsCallback)
{
    SoundManagerGroupSingle group(SoundManagerGroupType::Exclusive, _root);
    int firstEnded = 0;
    int secondEnded = 0;
    SoundSource* first = group.GetSource();
    first->SetClip(Clip(1.f));
    first->Play([&] { ++firstEnded; });
    _driver.RunFor(0.5);
    SoundSource* second = group.GetSource();
    EXPECT_EQ(first, second);
    // The source is handed out while still playing, so the caller stops it first. The cut sound's
    // callback is lost, not run early.
    second->Stop();
    second->SetClip(Clip(1.f));
    second->Play([&] { ++secondEnded; });
    _driver.RunFor(2.0);
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(secondEnded, 1);
}

TEST_F(SoundGroupsTest, InclusiveSoundsOverlapAndReuseIdleSources)
{
    SoundManagerGroup group(SoundManagerGroupType::Inclusive, _root);
    SoundSource* a = group.GetSource();
    a->SetClip(Clip(0.5f));
    a->Play(nullptr);
    SoundSource* b = group.GetSource();
    b->SetClip(Clip(0.5f));
    b->Play(nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    _driver.RunFor(1.0);
    // Both 0.5 s clips are over after 1 s, so the first idle source is reused and the group stays
    // at two.
    EXPECT_EQ(group.GetSource(), a);
    EXPECT_EQ(group.Sounds().size(), 2u);
}

TEST_F(SoundGroupsTest, LoopSourcesAreFoundByPlayId)
{
    SoundManagerGroupLoop group(SoundManagerGroupType::Loop, _root);
    SoundSource* source = group.GetSource();
    EXPECT_TRUE(source->Loop());
    source->SetClip(Clip(0.2f));
    source->Play(nullptr);
    // One second is five times the clip length, so a source that still plays must be looping.
    _driver.RunFor(1.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(group.GetSource(source->Guid()), source);
    EXPECT_NE(group.GetSource(), source);  // busy: a new one
    // An unknown id gives a usable source without a clip, never null. It is the third one,
    // although the second was never played.
    SoundSource* unknown = group.GetSource("not-an-id");
    EXPECT_NE(unknown, source);
    EXPECT_FALSE(unknown->Clip());
    EXPECT_EQ(group.SourceCount(), 3u);
    // The text form of a UUID has 32 hex digits and four hyphens.
    EXPECT_EQ(source->Guid().size(), 36u);
}
