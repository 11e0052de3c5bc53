#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/MainJson.h"
#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class Parameters;

// The content preloader, a component on its own object "Preloader": it holds the content
// manifests of a start and their merged file list, fetches and parses each manifest, and loads
// each manifest's file list through the bundle cache. Main thread, except the parsers, which run
// as worker jobs while a routine waits for them.
class BundlesPreloader : public Engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "Preloader";

    // The manifests of the current start, main first until sorted; none before a start.
    std::optional<std::vector<std::shared_ptr<MainJson>>>& MainJsons() { return _mainJsons; }
    const std::shared_ptr<MainJson>& MergedMainJson() const { return _mergedMainJson; }

    // content root + "versions/" + major.minor.build + "/" + platform symbol + "/main.json";
    // empty when the version is unknown.
    static std::string BuildMainJsonUrl(const MainJson& mainJson);
    static std::string GetMainJsonPlatformSymbol();

    // Downloads and parses one manifest into Json, or sets Error. Never changes State.
    Engine::Routine LoadMainJsonCoroutine(std::shared_ptr<MainJson> mainJson);
    // Reads the document into the record and, for the main manifest, into the shared settings of
    // `parameters` (taken on the main thread), DataHelper, RateUsContent and BankManager. Runs on
    // a worker thread.
    static void ParseMainJson(MainJson& mainJson, Parameters* parameters);
    static bool ParseCommonJsonParams(MainJson& mainJson);
    static void ParseBaseMainJsonParams(MainJson& mainJson, Parameters* parameters);
    static void ParseMainJsonMaintenanceParameters(MainJson& mainJson);
    static void ParseMainJsonUpdateParameters(MainJson& mainJson);

    // Loads the manifest's file list into Files, or sets Error.
    Engine::Routine FileDefinitionLoadCoroutine(std::shared_ptr<MainJson> mainJson);
    // The file-list format: a signed 16-bit count, then the entries; a later entry with the same
    // path replaces the earlier one, an entry with a negative size is left out (logged). Null for
    // a negative count or bytes that end inside an entry. Any thread.
    static std::shared_ptr<FileDefinitionMap> ParseFileList(std::span<const uint8_t> bytes);
    // The merged list of all manifests in list order: the later (higher) version wins a path.
    void MergeFilesDefinitions();
    MainJson::StateType GetCommonMainJsonAndFileDefinitionState() const;

    // Asks for the free-space error (megabytes) of the session; the start-up sequence shows it.
    Event<uint64_t> FreeSpaceErrorRequested;

private:
    std::optional<std::vector<std::shared_ptr<MainJson>>> _mainJsons;
    std::shared_ptr<MainJson> _mergedMainJson;
};
