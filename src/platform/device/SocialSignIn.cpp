/*
 * Simulates sign-in and graph requests with preset answers, and records achievement calls. Init,
 * login and API each record the call and post their answer through HostMessages, so callbacks run
 * on a later frame, and state changes from Init and login happen there too. LogOut acts at once.
 * Both classes share one State, so a single reset clears sessions, answers and both call records.
 */
#include "platform/device/SocialSignIn.h"

#include <utility>

#include "platform/core/StaticState.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
struct State
{
    bool initialized = false;
    std::string userId;
    SocialSignIn::LoginResult login{"", true};
    // Kept apart from userId: this is who a successful login will sign in, while userId is who is
    // signed in now.
    std::string loginUserId;
    SocialSignIn::GraphResult graph{"unavailable", ""};
    CallRecorder calls;
    CallRecorder achievements;
};

State state;

STATIC_STATE_RESET(SocialSignIn, [] { state = State{}; });

// Joins with commas, adding one only once the text has content: "a" and "b" give "a,b", while an
// empty first part leaves no leading comma.
std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}
}  // namespace

void SocialSignIn::Init(std::function<void()> onInitComplete)
{
    state.calls.Record("Init");
    // If the queue is full, Post refuses the callback, and then neither the flag nor the caller's
    // answer follows.
    HostMessages::Post(
        [callback = std::move(onInitComplete)]
        {
            // Set before the caller's callback, which can therefore already rely on
            // IsInitialized().
            state.initialized = true;
            if (callback)
                callback();
        });
}

bool SocialSignIn::IsInitialized()
{
    return state.initialized;
}

// Rests on the user id alone, so a test that wants a signed-in user must give SetLoginAnswer a
// non-empty id.
bool SocialSignIn::IsLoggedIn()
{
    return !state.userId.empty();
}

void SocialSignIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                            std::function<void(const LoginResult&)> callback)
{
    state.calls.Record("LogInWithReadPermissions", {Join(permissions)});
    // The answer and its user are copied at the call; a SetLoginAnswer made before delivery
    // affects the next login only.
    LoginResult result = state.login;
    std::string userId = state.loginUserId;
    HostMessages::Post(
        [callback = std::move(callback), result, userId]
        {
            // A failed or cancelled login leaves the current user in place. On success the id is
            // set before the callback runs, so the callback can read AccessTokenUserId().
            if (result.error.empty() && !result.cancelled)
                state.userId = userId;
            if (callback)
                callback(result);
        });
}

void SocialSignIn::LogOut()
{
    state.calls.Record("LogOut");
    // Doesn't withdraw a login still waiting in the queue; if that one succeeds, it signs its user
    // in when delivered.
    state.userId.clear();
}

void SocialSignIn::API(const std::string& query, const std::string& method,
                       std::function<void(const GraphResult&)> callback)
{
    state.calls.Record("API", {query, method});
    // Every query gets the same preset result, whatever its text and method, and being signed in
    // isn't required.
    GraphResult result = state.graph;
    HostMessages::Post(
        [callback = std::move(callback), result]
        {
            if (callback)
                callback(result);
        });
}

std::string SocialSignIn::AccessTokenUserId()
{
    return state.userId;
}

void SocialSignIn::SetLoginAnswer(LoginResult result, std::string userId)
{
    state.login = std::move(result);
    state.loginUserId = std::move(userId);
}

void SocialSignIn::SetGraphAnswer(GraphResult result)
{
    state.graph = std::move(result);
}

CallRecorder& SocialSignIn::Calls()
{
    return state.calls;
}

// The callback is neither kept nor called, so a caller must not wait for it.
void Achievements::SignIn(const std::function<void(bool)>&)
{
    state.achievements.Record("SignIn");
}

void Achievements::SignOut()
{
    state.achievements.Record("SignOut");
}

void Achievements::SetAchievement(const std::string& id, int32_t steps)
{
    state.achievements.Record("SetAchievement", {id, std::to_string(steps)});
}

void Achievements::UpdateAchievement(const std::string& id, int32_t steps)
{
    state.achievements.Record("UpdateAchievement", {id, std::to_string(steps)});
}

void Achievements::ShowAchievementsPanel()
{
    state.achievements.Record("ShowAchievementsPanel");
}

CallRecorder& Achievements::Calls()
{
    return state.achievements;
}
}  // namespace Device
