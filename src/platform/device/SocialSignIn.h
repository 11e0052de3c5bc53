#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The social network's sign-in kit, headless: no network is reached. Initialising completes at
// the start of the next frame; a login and a graph request answer their callbacks then, with
// settable results (by default the login is cancelled and the graph answers an error).
class SocialSignIn
{
public:
    struct LoginResult
    {
        std::string error;
        bool cancelled = false;
    };
    struct GraphResult
    {
        std::string error;
        std::string rawResult;
    };

    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static bool IsLoggedIn();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const LoginResult&)> callback);
    static void LogOut();
    static void API(const std::string& query, const std::string& method,
                    std::function<void(const GraphResult&)> callback);
    // The current access token's user id; empty while signed out.
    static std::string AccessTokenUserId();

    // A login that succeeds signs in as this user id.
    static void SetLoginAnswer(LoginResult result, std::string userId = {});
    static void SetGraphAnswer(GraphResult result);

    static CallRecorder& Calls();
};

// The platform's achievements service. Not offered on this client: every operation is recorded
// and does nothing, a sign-in never answers.
class Achievements
{
public:
    static bool IsSupported() { return false; }
    static void SignIn(const std::function<void(bool)>& callback);
    static void SignOut();
    static void SetAchievement(const std::string& id, int32_t steps);
    static void UpdateAchievement(const std::string& id, int32_t steps);
    static void ShowAchievementsPanel();
    static CallRecorder& Calls();
};
}  // namespace Device
