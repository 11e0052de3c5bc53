#include "platform/engine/Application.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/World.h"

namespace Engine
{
namespace
{
std::string DefaultDataPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return (std::filesystem::path(xdg) / "norveks").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "norveks").string();
    return "norveks";
}

struct ApplicationState
{
    std::string persistentDataPath = DefaultDataPath();
    std::string platformName = "Android";
    bool quitting = false;
    bool paused = false;
    bool focused = true;
};

ApplicationState& State()
{
    static ApplicationState* state = new ApplicationState;
    return *state;
}

STATIC_STATE_RESET(EngineApplication, [] { State() = ApplicationState(); });
}  // namespace

std::string Application::PersistentDataPath()
{
    return State().persistentDataPath;
}

void Application::SetPersistentDataPath(std::string path)
{
    State().persistentDataPath = std::move(path);
}

std::string Application::PlatformName()
{
    return State().platformName;
}

void Application::SetPlatformName(std::string name)
{
    State().platformName = std::move(name);
}

void Application::Quit()
{
    auto& state = State();
    if (state.quitting)
        return;
    state.quitting = true;
    World::BroadcastQuit();
}

bool Application::IsQuitting()
{
    return State().quitting;
}

void Application::SetPaused(bool paused)
{
    State().paused = paused;
    World::BroadcastPause(paused);
}

bool Application::IsPaused()
{
    return State().paused;
}

void Application::SetFocused(bool focused)
{
    State().focused = focused;
    World::BroadcastFocus(focused);
}

bool Application::IsFocused()
{
    return State().focused;
}
}  // namespace Engine
