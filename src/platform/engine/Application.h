#pragma once

#include <string>

namespace Engine
{
// The application's settings and its pause, focus and quit. A static-state reset restores the
// defaults: not paused, focused, not quitting.
class Application
{
public:
    // Default: "$XDG_DATA_HOME/norveks", else "$HOME/.local/share/norveks", else "norveks" in the
    // working folder. Nothing is created.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // The platform whose content is used; "Android" by default.
    static std::string PlatformName();
    static void SetPlatformName(std::string name);

    // Sets IsQuitting, then delivers OnApplicationQuit; only the first call does anything. The
    // main loop stops at IsQuitting.
    static void Quit();
    static bool IsQuitting();

    // Delivers OnApplicationPause / OnApplicationFocus with the value on every call, a repeated
    // value included, as the device may repeat a notification.
    static void SetPaused(bool paused);
    static bool IsPaused();
    static void SetFocused(bool focused);
    static bool IsFocused();

    static bool IsPlaying() { return true; }
};
}  // namespace Engine
