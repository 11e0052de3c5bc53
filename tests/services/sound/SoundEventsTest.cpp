/*
 * Feeds game events such as queue changes, marches, tasks and mail counters into SoundManager and
 * checks which sound names come out. A sound counts as played once its bundle is requested, so the
 * fixture registers no clips itself. Played() hands out the names added since it was last called,
 * which lets a test check its events in stages. Event sounds need a started game that is not in
 * fast mode, and the fixture makes such a game before each test body runs.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/Bundles.h"
#include "services/SoundTestSupport.h"
#include "services/sound/SoundManager.h"
#include "views/framework/ViewSwitcher.h"

using Data::MarchDirection;
using Data::TaskStatus;
using Quorvel::Norveks::Server::API::Dictionary::BattleResultType;
using Quorvel::Norveks::Server::API::Dictionary::MailGroup;
using Quorvel::Norveks::Server::API::Dictionary::MarchType;
using testing::ElementsAre;

namespace
{
class SoundEventsTest : public testing::Test
{
protected:
    SoundEventsTest() : _game(SoundTest::MakeReadyGame()) {}

    SoundManager& Manager() { return SoundManager::Instance(); }

    // The sound names asked of the loader since the last call.
    std::vector<std::string> Played()
    {
        const auto& requested = Bundles::Sounds().Requested();
        std::vector<std::string> names;
        const std::string prefix = "resources/sounds/";
        const std::string extension = Bundles::BundleFileExtension;
        // _seen is the length of the request log at the previous call, so the loop begins at the
        // first new path. Cutting both ends turns resources/sounds/attack plus the bundle
        // extension into attack. This holds only for paths that lie under that prefix and carry
        // that extension.
        for (size_t i = _seen; i < requested.size(); ++i)
            names.push_back(
                requested[i].substr(prefix.size(), requested[i].size() - prefix.size() - extension.size()));
        _seen = requested.size();
        return names;
    }

    TestSupport::FrameDriver _driver;
    Game* _game;
    size_t _seen = 0;
};
}  // namespace

TEST_F(SoundEventsTest, QueueEventsPlayTheirTable)
{
    // The ten calls below give eight names, because a table need not hold a sound for each update
    // type: the Refresh of a building and the Update of a jewel craft ask for nothing.
    const auto& building = SoundManager::BuildingQueueSounds;
    Manager().OnQueueChanged(building, UpdateTypes::Add);
    Manager().OnQueueChanged(building, UpdateTypes::Update);
    Manager().OnQueueChanged(building, UpdateTypes::Remove);
    Manager().OnQueueChanged(building, UpdateTypes::Refresh);
    Manager().OnQueueChanged(SoundManager::BuildingDestroySounds, UpdateTypes::Remove);
    Manager().OnQueueChanged(SoundManager::UnitsQueueSounds, UpdateTypes::Add);
    Manager().OnQueueChanged(SoundManager::RecoveryQueueSounds, UpdateTypes::Remove);
    Manager().OnQueueChanged(SoundManager::ResearchQueueSounds, UpdateTypes::Add);
    Manager().OnQueueChanged(SoundManager::JewelCraftSounds, UpdateTypes::Update);
    Manager().OnQueueChanged(SoundManager::RuneCraftSounds, UpdateTypes::Remove);
    EXPECT_THAT(Played(), ElementsAre("construction_start", "acceleration", "construction_end",
                                      "construction_destruction", "training_start", "treatment_complete",
                                      "research_start", "rune_comb_end"));
}

TEST_F(SoundEventsTest, EventSoundsWaitForTheGameAndStayQuietInFastMode)
{
    // Two gates are tried one at a time. Fast mode is switched off again before the game is
    // stopped, so the second building event is silenced by the stop alone.
    _game->SetIsFast(true);
    Manager().OnQueueChanged(SoundManager::BuildingQueueSounds, UpdateTypes::Add);
    _game->SetIsFast(false);
    _game->FireGameStopped();
    Manager().OnQueueChanged(SoundManager::BuildingQueueSounds, UpdateTypes::Add);
    Manager().AllianceChangedManager(UpdateTypes::Remove);
    EXPECT_TRUE(Played().empty());
    // Events that came while the gates were shut are dropped and not saved up: after the restart
    // only the new Remove is heard. Joining an alliance has no sound here.
    _game->FireGameStarted();
    Manager().AllianceChangedManager(UpdateTypes::Add);
    Manager().AllianceChangedManager(UpdateTypes::Remove);
    EXPECT_THAT(Played(), ElementsAre("get_out_the_alliance"));
}

TEST_F(SoundEventsTest, AScreensOwnSoundKeepsTheEventFromRepeatingIt)
{
    // The second argument names the sound to block next. The screen plays the sound and blocks it,
    // the first Remove is swallowed and lifts the block, and the second Remove plays, so three
    // calls give two names.
    Manager().PlaySoundByName("gem_combine_finish", "gem_combine_finish");
    Manager().OnQueueChanged(SoundManager::JewelCraftSounds, UpdateTypes::Remove);
    Manager().OnQueueChanged(SoundManager::JewelCraftSounds, UpdateTypes::Remove);
    EXPECT_THAT(Played(), ElementsAre("gem_combine_finish", "gem_combine_finish"));
}

TEST_F(SoundEventsTest, AcesAllianceCityTasksAndNotices)
{
    // The three Adds give a single ases_up, since a missing value and 0.0 stay silent. The Remove
    // needs no value.
    Manager().OnAceUpgradeQueueChanged(UpdateTypes::Add, std::nullopt);
    Manager().OnAceUpgradeQueueChanged(UpdateTypes::Add, 0.0);
    Manager().OnAceUpgradeQueueChanged(UpdateTypes::Add, 30.0);
    Manager().OnAceUpgradeQueueChanged(UpdateTypes::Remove, std::nullopt);
    EXPECT_THAT(Played(), ElementsAre("ases_up", "ases_down"));

    // The sound depends on the update type and the status together, so four events give two names.
    // An event without a status has nothing to choose by and stays silent.
    Manager().OnAllianceCityChanged(UpdateTypes::Add, Data::AllianceCityStatus::Building);
    Manager().OnAllianceCityChanged(UpdateTypes::Add, Data::AllianceCityStatus::Constructed);
    Manager().OnAllianceCityChanged(UpdateTypes::Update, Data::AllianceCityStatus::Constructed);
    Manager().OnAllianceCityChanged(UpdateTypes::Add, std::nullopt);
    EXPECT_THAT(Played(), ElementsAre("qz_citadel_construction_start", "construction_end"));

    Manager().OnTasksChanged({TaskStatus::Active, TaskStatus::Completed, TaskStatus::Closed});
    // With the speed-up panel open, an Active task gives acceleration in place of task_start.
    // Closed has no sound in either stage.
    Manager().SetTaskSpeedUpPanelOpened(true);
    Manager().OnTasksChanged({TaskStatus::Active});
    EXPECT_THAT(Played(), ElementsAre("task_start", "task_complete", "acceleration"));

    Manager().OnPopup("");
    Manager().OnPopup("level_up");
    EXPECT_THAT(Played(), ElementsAre("level_up"));
}

TEST_F(SoundEventsTest, MarchesPlayByTypeAndDirection)
{
    using MarchState = SoundManager::MarchState;
    // Eight events give five names. An Add is judged by its march type and direction, so one
    // without a state is silent. The two Removes carry no state at all and differ only in their
    // number, and just one of them gives return_troops.
    Manager().OnMarchQueueChanged(UpdateTypes::Add, 1,
                                  MarchState{MarchType::HeroMonster, MarchDirection::Forward});
    Manager().OnMarchQueueChanged(UpdateTypes::Add, 1,
                                  MarchState{MarchType::AllianceSupport, MarchDirection::Forward});
    Manager().OnMarchQueueChanged(UpdateTypes::Add, 1, MarchState{MarchType::Spy, MarchDirection::Forward});
    Manager().OnMarchQueueChanged(UpdateTypes::Add, 1,
                                  MarchState{MarchType::Reinforce, MarchDirection::Forward});
    Manager().OnMarchQueueChanged(UpdateTypes::Add, 1, std::nullopt);
    Manager().OnMarchQueueChanged(UpdateTypes::Update, 1,
                                  MarchState{MarchType::Attack, MarchDirection::Mining});
    Manager().OnMarchQueueChanged(UpdateTypes::Remove, 0, std::nullopt);
    Manager().OnMarchQueueChanged(UpdateTypes::Remove, 2, std::nullopt);
    EXPECT_THAT(Played(), ElementsAre("attack", "send_resources", "attack_espionage", "troops_reached",
                                      "return_troops"));

    // The switcher is created only for this last stage. With Mead as the current view, the Remove
    // below asks for no sound.
    auto* switcher = Engine::SceneObject::Create("ViewSwitcher")->AddComponent<ViewSwitcher>();
    switcher->SetCurrentViewType(GUILocationType::Mead);
    Manager().OnMarchQueueChanged(UpdateTypes::Remove, 1, std::nullopt);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundEventsTest, AWaitingAttackPlaysTheResultOfTheNewestBattleReport)
{
    int requests = 0;
    // Counting calls instead of fetching a report lets the test deliver the report itself through
    // OnBattleReportArrived.
    Manager().RequestNewestBattleReport = [&]
    {
        ++requests;
    };
    const SoundManager::MarchState waiting{MarchType::Attack, MarchDirection::Waiting};
    // A waiting attack arms one sound, which is then spent in steps: a Battle mail counter turns
    // it into one request, and the arriving report decides which result is heard.
    Manager().OnMarchQueueChanged(UpdateTypes::Update, 1, waiting);
    EXPECT_EQ(Manager().ArmedBattleReportSounds(), 1);
    // Another group's counter disarms without a request.
    Manager().OnMailCounterChanged(MailGroup::Private);
    EXPECT_EQ(Manager().ArmedBattleReportSounds(), 0);
    EXPECT_EQ(requests, 0);

    // Arms again, because the Private counter above threw the first armed sound away.
    Manager().OnMarchQueueChanged(UpdateTypes::Update, 1, waiting);
    // While event sounds may not play the armed sound waits.
    _game->SetIsFast(true);
    Manager().OnMailCounterChanged(MailGroup::Battle);
    EXPECT_EQ(Manager().ArmedBattleReportSounds(), 1);
    _game->SetIsFast(false);
    // This counter uses the armed sound up, so the next Battle counter makes no second request and
    // the count stays at 1.
    Manager().OnMailCounterChanged(MailGroup::Battle);
    EXPECT_EQ(requests, 1);
    Manager().OnMailCounterChanged(MailGroup::Battle);
    EXPECT_EQ(requests, 1);
    // The report's result plays even in fast mode.
    _game->SetIsFast(true);
    // One request pays for one result. The first report gives attack_win and the one after it is
    // not heard.
    Manager().OnBattleReportArrived(true, BattleResultType::Won);
    Manager().OnBattleReportArrived(true, BattleResultType::Lost);
    EXPECT_THAT(Played(), ElementsAre("attack_win"));

    // Fast mode has to be off here, or the Battle counter below would leave the sound armed.
    _game->SetIsFast(false);
    // Of these two waiting marches just one arms a sound. The report then comes with false as its
    // first argument and plays nothing.
    Manager().OnMarchQueueChanged(UpdateTypes::Update, 1,
                                  SoundManager::MarchState{MarchType::Spy, MarchDirection::Waiting});
    Manager().OnMarchQueueChanged(UpdateTypes::Update, 1,
                                  SoundManager::MarchState{MarchType::Support, MarchDirection::Waiting});
    EXPECT_EQ(Manager().ArmedBattleReportSounds(), 1);
    Manager().OnMailCounterChanged(MailGroup::Battle);
    Manager().OnBattleReportArrived(false, BattleResultType::Lost);
    EXPECT_TRUE(Played().empty());
}
