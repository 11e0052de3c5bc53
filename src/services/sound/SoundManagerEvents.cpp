/*
 * Turns game events into sounds and, for attacks and spying, holds back the result sound until the
 * battle report is in. Simple events map an update type or status straight to a name for
 * PlaySoundByName. The battle path runs through three handlers in turn: OnMarchQueueChanged arms a
 * count, OnMailCounterChanged moves it to the awaited count and asks for the newest report, and
 * OnBattleReportArrived plays the win or loss sound. Both counts are members, so they carry over
 * between calls. OnBattleReportArrived makes no CanPlayEventSounds check of its own; the other
 * handlers do.
 */
#include "services/sound/SoundManager.h"
#include "views/framework/ViewSwitcher.h"

using Data::AllianceCityStatus;
using Data::MarchDirection;
using Data::TaskStatus;
using Quorvel::Norveks::Server::API::Dictionary::BattleResultType;
using Quorvel::Norveks::Server::API::Dictionary::MailGroup;
using Quorvel::Norveks::Server::API::Dictionary::MarchType;

const SoundManager::QueueSounds SoundManager::ResearchQueueSounds{RESEARCH_START, ACCELERATION, RESEARCH_END};
const SoundManager::QueueSounds SoundManager::BuildingQueueSounds{CONSTRUCTION_START, ACCELERATION,
                                                                  CONSTRUCTION_END};
const SoundManager::QueueSounds SoundManager::BuildingDestroySounds{CONSTRUCTION_START, ACCELERATION,
                                                                    CONSTRUCTION_DESTRUCTION};
const SoundManager::QueueSounds SoundManager::UnitsQueueSounds{TRAINING_START, ACCELERATION, TRAINING_END};
const SoundManager::QueueSounds SoundManager::RecoveryQueueSounds{START_TREATMENT, ACCELERATION,
                                                                  TREATMENT_COMPLETE};
const SoundManager::QueueSounds SoundManager::AllianceConstructionSounds{CONSTRUCTION_START, ACCELERATION,
                                                                         CONSTRUCTION_END};
// A null entry makes that update silent: a craft that changes while it runs plays nothing, as
// OnQueueChanged skips null names.
const SoundManager::QueueSounds SoundManager::JewelCraftSounds{GEM_COMBINE_START, nullptr,
                                                               GEM_COMBINE_FINISH};
const SoundManager::QueueSounds SoundManager::RuneCraftSounds{RUNE_COMB, nullptr, RUNE_COMB_END};

namespace
{
const char* SoundOf(const SoundManager::QueueSounds& sounds, UpdateTypes type)
{
    switch (type)
    {
        case UpdateTypes::Add:
            return sounds.Add;
        case UpdateTypes::Update:
            return sounds.Update;
        case UpdateTypes::Remove:
            return sounds.Remove;
        case UpdateTypes::Refresh:
            break;
    }
    return nullptr;
}

// Without a switcher the answer is false, so the sound for returning troops still plays.
bool IsMeadView()
{
    ViewSwitcher* switcher = ViewSwitcher::Instance();
    return switcher && switcher->CurrentViewType() == GUILocationType::Mead;
}
}  // namespace

void SoundManager::OnQueueChanged(const QueueSounds& sounds, UpdateTypes type)
{
    if (!CanPlayEventSounds())
        return;
    if (const char* sound = SoundOf(sounds, type))
        PlaySoundByName(sound);
}

void SoundManager::OnAceUpgradeQueueChanged(UpdateTypes type, std::optional<double> remainingTime)
{
    if (!CanPlayEventSounds())
        return;
    if (type == UpdateTypes::Add)
    {
        // An entry added with no time, or with zero or less left, is silent: 0 plays nothing, 0.5
        // plays the start sound.
        if (remainingTime && *remainingTime > 0)
            PlaySoundByName(ACE_RESEARCH_START);
    }
    else if (type == UpdateTypes::Update)
    {
        PlaySoundByName(ACCELERATION);
    }
    else if (type == UpdateTypes::Remove)
    {
        PlaySoundByName(ACE_RESEARCH_END);
    }
}

void SoundManager::AllianceChangedManager(UpdateTypes type)
{
    if (CanPlayEventSounds() && type == UpdateTypes::Remove)
        PlaySoundByName(GET_OUT_THE_ALLIANCE);
}

void SoundManager::OnAllianceCityChanged(UpdateTypes type, std::optional<AllianceCityStatus> status)
{
    // Both sounds hang on Add, so a status that comes with Update or Remove plays nothing.
    if (!CanPlayEventSounds() || type != UpdateTypes::Add || !status)
        return;
    if (*status == AllianceCityStatus::Building)
        PlaySoundByName(QZ_CITADEL_CONSTRUCTION_START);
    else if (*status == AllianceCityStatus::Constructed)
        PlaySoundByName(CONSTRUCTION_END);
}

void SoundManager::OnTasksChanged(const std::vector<TaskStatus>& statuses)
{
    if (!CanPlayEventSounds())
        return;
    // Each status is handled on its own, so two active tasks and a completed one ask for three
    // sounds.
    for (TaskStatus status : statuses)
    {
        if (status == TaskStatus::Active)
            PlaySoundByName(_isTaskSpeedUpPanelOpened ? ACCELERATION : TASK_START);
        else if (status == TaskStatus::Completed)
            PlaySoundByName(TASK_COMPLETE);
    }
}

void SoundManager::OnPopup(const std::string& sound)
{
    if (CanPlayEventSounds() && !sound.empty())
        PlaySoundByName(sound);
}

void SoundManager::OnMarchQueueChanged(UpdateTypes type, size_t keyCount,
                                       const std::optional<MarchState>& firstMarch)
{
    if (!CanPlayEventSounds() || keyCount == 0)
        return;
    // Remove is settled before the firstMarch check because it needs no march data: a removal with
    // firstMarch empty still sounds.
    if (type == UpdateTypes::Remove)
    {
        if (!IsMeadView())
            PlaySoundByName(RETURN_TROOPS);
        return;
    }
    if (!firstMarch)
        return;
    if (type == UpdateTypes::Add)
    {
        switch (firstMarch->Type)
        {
            case MarchType::Attack:
            case MarchType::HeroMonster:
            case MarchType::CounselorMonster:
            case MarchType::StudyAttack:
            case MarchType::StudyHeroMonster:
                PlaySoundByName(ATTACK);
                break;
            case MarchType::Support:
            case MarchType::AllianceSupport:
                PlaySoundByName(SEND_RESOURCES);
                break;
            case MarchType::Spy:
                PlaySoundByName(ATTACK_ESPIONAGE);
                break;
            default:
                break;
        }
    }
    else if (type == UpdateTypes::Update)
    {
        if (firstMarch->Direction == MarchDirection::Mining)
            PlaySoundByName(TROOPS_REACHED);
        // Counts updates, not marches: each call that finds the first march waiting arms one more
        // result sound.
        if (firstMarch->Direction == MarchDirection::Waiting &&
            (firstMarch->Type == MarchType::Attack || firstMarch->Type == MarchType::StudyAttack ||
             firstMarch->Type == MarchType::Spy))
            ++_armedBattleReports;
    }
}

void SoundManager::OnMailCounterChanged(MailGroup group)
{
    // While event sounds may not play, the armed sounds wait for a later change.
    if (_armedBattleReports == 0 || !CanPlayEventSounds())
        return;
    const int32_t fired = _armedBattleReports;
    // Cleared before the group check, so a change in another mail group also uses up the armed
    // count, without asking for a report.
    _armedBattleReports = 0;
    if (group != MailGroup::Battle)
        return;
    for (int32_t i = 0; i < fired; ++i)
    {
        // Counted before the request, so that a report delivered inside the call already finds it.
        // With two armed and the answers coming later, the count reaches 2, the first report plays
        // its sound twice, and the second finds 0 and plays none.
        ++_awaitedBattleReports;
        if (RequestNewestBattleReport)
            RequestNewestBattleReport();
    }
}

void SoundManager::OnBattleReportArrived(bool isAttackerMine, std::optional<BattleResultType> result)
{
    const int32_t awaited = _awaitedBattleReports;
    // Cleared before the checks, so a report of someone else's attack, or one without a result,
    // still uses up the waiting sounds.
    _awaitedBattleReports = 0;
    if (!isAttackerMine || !result)
        return;
    for (int32_t i = 0; i < awaited; ++i)
    {
        if (*result == BattleResultType::Won)
            PlaySoundByName(ATTACK_WIN);
        else if (*result == BattleResultType::Lost)
            PlaySoundByName(ATTACK_FAILED);
    }
}
