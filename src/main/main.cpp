// The headless client: parses its options, prepares the data folder and the preference store,
// creates the core scene's root object and runs the frame loop until asked to stop.

#include <csignal>
#include <filesystem>
#include <system_error>

#include "ClientOptions.h"
#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "app/ThreadHelper.h"
#include "platform/core/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace
{
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int)
{
    stopRequested = 1;
}

bool PrepareDataFolder(const std::filesystem::path& dataDir)
{
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
    {
        Engine::Log::Error(
            Format("Cannot create the data folder {0}: {1}", dataDir.string(), error.message()));
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    auto options = ParseClientOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;

    Engine::Log::SetConsoleLevel(options->logLevel);
    if (!options->dataDir.empty())
        Engine::Application::SetPersistentDataPath(options->dataDir);
    if (!options->resourcesDir.empty())
        Engine::Resources::SetRoot(options->resourcesDir);

    const std::filesystem::path dataDir = Engine::Application::PersistentDataPath();
    if (!PrepareDataFolder(dataDir))
        return 1;
    Engine::PreferenceStore::OpenFile(dataDir / "prefs.json");

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    Engine::Log::Message(Format("Starting; data folder {0}, platform {1}", dataDir.string(),
                                Engine::Application::PlatformName()));
    if (!options->balancerHost.empty())
        Engine::Log::Message(Format("Balancer {0}:{1}", options->balancerHost, options->balancerPort));
    if (!options->contentRoot.empty())
        Engine::Log::Message(Format("Content root {0}", options->contentRoot));
    if (!options->language.empty())
        Engine::Log::Message(Format("Language {0}", options->language));

    auto* core = Engine::SceneObject::Create("Core");
    core->SetTag("Core");
    auto* parameters = core->AddComponent<Parameters>();
    ApplyClientOptions(*options, *parameters);
    core->AddComponent<Core>();
    ThreadHelper::Init();

    const double runSeconds = options->runSeconds;
    Engine::FrameLoop::Run(
        [runSeconds]
        {
            if (stopRequested)
                return false;
            return runSeconds <= 0 || Engine::Time::RealtimeSinceStartup() < runSeconds;
        });

    Engine::Application::Quit();
    Engine::PreferenceStore::Close();
    Engine::Log::Message(Format("Stopped after {0} frames", Engine::Time::FrameCount()));
    return 0;
}
