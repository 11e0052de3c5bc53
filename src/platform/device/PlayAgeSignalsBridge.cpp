/*
 * Plays back scripted answers to age-signal checks. Each check is recorded, picks one answer and
 * sends it through HostMessages, so the caller's object receives it on a later frame, not during
 * the call.
 */
#include "platform/device/PlayAgeSignalsBridge.h"

#include <utility>

#include "platform/core/StaticState.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
struct State
{
    std::deque<PlayAgeSignalsBridge::Answer> queued;
    PlayAgeSignalsBridge::Answer fallback{true, "{\"userStatus\":null}", false};
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(PlayAgeSignalsBridge, [] { state = State{}; });
}  // namespace

void PlayAgeSignalsBridge::checkAgeSignals(const std::string& objectName, const std::string& successMethod,
                                           const std::string& errorMethod)
{
    state.calls.Record("checkAgeSignals", {objectName, successMethod, errorMethod});
    Answer answer = state.fallback;
    if (!state.queued.empty())
    {
        // Queued answers are used up in order: with two queued, a third check gets the default,
        // which is copied and never used up.
        answer = std::move(state.queued.front());
        state.queued.pop_front();
    }
    // A silent answer taken from the queue is spent too, so the next check moves on to the
    // following one.
    if (answer.silent)
        return;
    HostMessages::Send(objectName, answer.success ? successMethod : errorMethod, answer.json);
}

void PlayAgeSignalsBridge::QueueAnswer(Answer answer)
{
    state.queued.push_back(std::move(answer));
}

void PlayAgeSignalsBridge::SetDefaultAnswer(Answer answer)
{
    state.fallback = std::move(answer);
}

CallRecorder& PlayAgeSignalsBridge::Calls()
{
    return state.calls;
}
}  // namespace Device
