/*
 * Keeps scheduled notifications in a list and works out from the engine clock which have fired; no
 * timer runs and no event is raised. Scheduling appends an entry with its due moment, cancelling
 * marks it, and the queries compare that moment with the current time through HasFired. Entries
 * stay in the list until a static-state reset, so tests can see cancelled ones too.
 */
#include "platform/device/LocalNotificationManager.h"

#include <algorithm>

#include "platform/core/StaticState.h"
#include "platform/engine/Time.h"

namespace Device
{
namespace
{
struct State
{
    std::vector<LocalNotificationManager::Notification> scheduled;
    std::vector<std::string> channels;
    int32_t nextId = 1;
    bool failing = false;
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(LocalNotificationManager, [] { state = State{}; });

// Nothing is stored when a notification fires; the answer is worked out on each call. Scheduled at
// 12:00:00 with a delay of 60, it is false at 12:00:59 and true from 12:01:00. A cancelled one
// never counts as fired.
bool HasFired(const LocalNotificationManager::Notification& notification)
{
    return !notification.cancelled && notification.due <= Engine::Time::UtcNow();
}
}  // namespace

void LocalNotificationManager::CreateNotificationChannel(const std::string& channelName)
{
    state.calls.Record("CreateNotificationChannel", {channelName});
    // A name already present isn't added again, so the order stays that of first creation.
    if (std::find(state.channels.begin(), state.channels.end(), channelName) == state.channels.end())
        state.channels.push_back(channelName);
}

void LocalNotificationManager::CancelAllNotifications()
{
    state.calls.Record("CancelAllNotifications");
    for (Notification& notification : state.scheduled)
    {
        // One that has fired is left alone: marking it would make HasFired false and drop it from
        // Fired().
        if (!HasFired(notification))
            notification.cancelled = true;
    }
}

void LocalNotificationManager::CancelNotification(int32_t id)
{
    state.calls.Record("CancelNotification", {std::to_string(id)});
    for (Notification& notification : state.scheduled)
    {
        // An unknown id matches nothing, and the call is then only recorded.
        if (notification.id == id && !HasFired(notification))
            notification.cancelled = true;
    }
}

int32_t LocalNotificationManager::SheduleNotification(const std::string& title, const std::string& content,
                                                      int32_t delaySeconds, const std::string& sound,
                                                      const std::string& icon, int32_t bagesNum)
{
    state.calls.Record("SheduleNotification",
                       {title, content, std::to_string(delaySeconds), sound, icon, std::to_string(bagesNum)});
    // Leaves before an id is taken, so a failed attempt is recorded but uses up no id and adds no
    // entry.
    if (state.failing)
        return 0;
    Notification notification;
    notification.id = state.nextId++;
    // The first channel created is used, and the text is empty when there is none. Channels
    // created later don't change entries already scheduled.
    notification.channel = state.channels.empty() ? std::string() : state.channels.front();
    notification.title = title;
    notification.content = content;
    notification.delaySeconds = delaySeconds;
    notification.sound = sound;
    notification.icon = icon;
    notification.badge = bagesNum;
    // A negative delay counts as 0: with -5 the due moment is now, which HasFired accepts at once,
    // while delaySeconds keeps the -5.
    notification.due = Engine::Time::UtcNow() + std::chrono::seconds(std::max(delaySeconds, 0));
    state.scheduled.push_back(notification);
    return notification.id;
}

bool LocalNotificationManager::IsNotificationTriggered(int32_t index)
{
    state.calls.Record("IsNotificationTriggered", {std::to_string(index)});
    for (const Notification& notification : state.scheduled)
    {
        // The argument is matched against ids, not positions in the list. The 0 returned by a
        // failed scheduling matches no entry and gives false.
        if (notification.id == index)
            return HasFired(notification);
    }
    return false;
}

std::vector<LocalNotificationManager::Notification> LocalNotificationManager::Scheduled()
{
    return state.scheduled;
}

std::vector<int32_t> LocalNotificationManager::Fired()
{
    // Pointers into the scheduled list, valid because nothing is added to it before the ids are
    // copied out.
    std::vector<const Notification*> fired;
    for (const Notification& notification : state.scheduled)
    {
        if (HasFired(notification))
            fired.push_back(&notification);
    }
    // Stable, so equal moments keep scheduling order: ids 1, 2 and 3 due at 12:05, 12:01 and 12:05
    // come out as 2, 1, 3.
    std::stable_sort(fired.begin(), fired.end(),
                     [](const Notification* a, const Notification* b) { return a->due < b->due; });
    std::vector<int32_t> ids;
    for (const Notification* notification : fired)
        ids.push_back(notification->id);
    return ids;
}

std::vector<std::string> LocalNotificationManager::Channels()
{
    return state.channels;
}

void LocalNotificationManager::SetFailing(bool failing)
{
    state.failing = failing;
}

CallRecorder& LocalNotificationManager::Calls()
{
    return state.calls;
}
}  // namespace Device
