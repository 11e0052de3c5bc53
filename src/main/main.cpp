// The headless client: parses its options, prepares the data folder and the preference store,
// creates the core scene's root object and runs the frame loop until asked to stop.

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "ClientOptions.h"
#include "app/CoreBase.h"
#include "app/InfoFile.h"
#include "app/Parameters.h"
#include "app/ThreadHelper.h"
#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "content/BundlesPreloader.h"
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

// With a content root: the bundle cache, the client's manifest and the additional ones it names,
// and their file lists, merged; the outcome goes to the log. Until the start-up content sequence
// runs this, it lets the content download be tried against a server.
Engine::Routine LoadContent(BundlesPreloader* preloader)
{
    using BundleCaching::BundleCache;
    if (!BundleCache::Create())
    {
        Engine::Log::Error("Content: no bundle cache folder could be made");
        co_return;
    }
    BundleCache* cache = BundleCache::Existing();
    Engine::Until ready([&cache] { return cache->IsReady(); });
    co_await ready;
    Parameters* parameters = CoreBase::Params();
    if (!parameters || !parameters->Version)
    {
        Engine::Log::Error("Content: the packaged info gives no client version");
        co_return;
    }
    auto& mainJsons = preloader->MainJsons();
    mainJsons.emplace();
    mainJsons->push_back(std::make_shared<MainJson>(MainJsonType::MainJson, *parameters->Version));
    for (size_t i = 0; i < mainJsons->size(); ++i)
    {
        const auto mainJson = (*mainJsons)[i];
        Engine::Run download(preloader->LoadMainJsonCoroutine(mainJson));
        co_await download;
        BundlesPreloader::ParseMainJson(*mainJson, parameters);
        if (mainJson->Json && !mainJson->FilesAssetUrl.empty() && mainJson->Error.empty())
        {
            Engine::Run files(preloader->FileDefinitionLoadCoroutine(mainJson));
            co_await files;
        }
        if (!mainJson->Error.empty() || !mainJson->Files)
        {
            Engine::Log::Error(
                Format("Content: manifest {0} failed: {1}", mainJson->PhraseForLog(), mainJson->Error));
            cache->Flush();
            co_return;
        }
        mainJson->State = MainJson::StateType::FilesLoaded;
        Engine::Log::Message(Format("Content: manifest {0} lists {1} files under {2}",
                                    mainJson->PhraseForLog(), mainJson->Files->size(), mainJson->RootPath));
        for (const auto& version : mainJson->AdditionalVersions)
        {
            const bool known =
                std::any_of(mainJsons->begin(), mainJsons->end(),
                            [&](const auto& item) { return item->Version.ToString() == version; });
            if (!known)
            {
                if (auto additional = MainJson::FromVersionText(MainJsonType::AdditionalMainJson, version))
                    mainJsons->push_back(std::move(additional));
            }
        }
    }
    std::sort(mainJsons->begin(), mainJsons->end(), MainJsonSorter());
    preloader->MergeFilesDefinitions();
    Engine::Log::Message(Format("Content: {0} files from {1} manifests",
                                preloader->MergedMainJson()->Files->size(), mainJsons->size()));

    // The required bundles, each from the highest version that lists it, when the disk holds them.
    std::vector<std::shared_ptr<BundleCaching::Bundle>> required;
    uint64_t total = 0;
    for (const auto& [path, entry] : *preloader->MergedMainJson()->Files)
    {
        if (!entry->Required)
            continue;
        auto owner = std::find_if(mainJsons->rbegin(), mainJsons->rend(),
                                  [&](const auto& item) { return item->Files->contains(path); });
        FileDefinitionAndMainJsonBundleUrl url(entry, *owner);
        auto bundle = cache->Get(&url);
        if (!bundle || bundle->IsFileCached())
            continue;
        total += static_cast<uint64_t>(entry->Size);
        required.push_back(std::move(bundle));
    }
    const uint64_t free = BundleCache::GetDiskFreeSpace();
    if (free < total)
    {
        Engine::Log::Error(Format("Content: {0} bytes to download, {1} free", total, free));
        co_return;
    }
    size_t answered = 0;
    for (const auto& bundle : required)
        bundle->Load(true, [&answered](const std::shared_ptr<BundleCaching::Bundle>&) { ++answered; });
    Engine::Until loaded([&] { return answered == required.size(); });
    co_await loaded;
    for (const auto& bundle : required)
    {
        if (bundle->IsError())
            Engine::Log::Error(Format("Content: {0} failed: {1}", bundle->Url, bundle->Error));
    }
    Engine::Log::Message(Format("Content: {0} required bundles downloaded", required.size()));
    cache->Flush();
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
    InfoFile::Instance();
    if (!options->contentRoot.empty())
    {
        auto* preloader =
            Engine::SceneObject::Create(BundlesPreloader::ObjectName)->AddComponent<BundlesPreloader>();
        preloader->StartRoutine(LoadContent(preloader));
    }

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
