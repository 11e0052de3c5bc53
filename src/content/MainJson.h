#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_set.h>

#include "app/Version.h"
#include "content/IBundleUrl.h"
#include "dictionary/records/FileDefinition.h"
#include "dictionary/serialization/OrderedMap.h"
#include "net/JSONNode.h"

enum class MainJsonType : int32_t
{
    // The manifest of the client's own version.
    MainJson = 0,
    // A manifest of another content version, named in "additionalVersions".
    AdditionalMainJson = 1,
};

const char* MainJsonTypeName(MainJsonType type);

// A file list: asset path to its entry.
using FileDefinitionMap = Serialization::OrderedMap<std::string, std::shared_ptr<FileDefinition>>;

// One content manifest "main.json": where the content of a version lives on the content server,
// and, for the main manifest, the service settings and the maintenance and update flags.
class MainJson
{
public:
    enum class StateType : int32_t
    {
        None = 0,
        Loading = 1,
        Loaded = 2,
        FilesLoaded = 3,
        Maintenance = 4,
        Error = 5,
    };

    MainJson(MainJsonType type, ::Version version);
    // Null, logged, unless the text is a version of three or four parts: the address of a
    // manifest needs major, minor and build.
    static std::shared_ptr<MainJson> FromVersionText(MainJsonType type, std::string_view versionText);

    const MainJsonType Type;
    const ::Version Version;
    StateType State = StateType::None;
    std::string Error;
    // The address, without the time suffix.
    std::string Url;
    SimpleJson::JSONNodePtr Json;
    std::string FilesAssetUrl;
    std::shared_ptr<FileDefinitionMap> Files;
    std::string RootPath;
    tsl::ordered_set<std::string> AdditionalVersions;
    bool IsMaintenance = false;
    bool IsUpdate = false;
    std::string UpdateUrl;
    bool UpdateRequired = false;

    bool IsMainType() const { return Type == MainJsonType::MainJson; }
    bool IsAdditionalType() const { return Type == MainJsonType::AdditionalMainJson; }
    // "[main]", or "[additional 1.4.0]".
    std::string PhraseForLog() const;
};

// Ascending by version, part by part; a part not given sorts before any given one.
struct MainJsonSorter
{
    static int32_t Compare(const MainJson& a, const MainJson& b);
    bool operator()(const std::shared_ptr<MainJson>& a, const std::shared_ptr<MainJson>& b) const
    {
        return Compare(*a, *b) < 0;
    }
};

// The file-list bundle of a manifest: its "files" under its root. It has no size.
class MainJsonFilesBundleUrl : public BundleCaching::IBundleUrl
{
public:
    explicit MainJsonFilesBundleUrl(std::shared_ptr<::MainJson> mainJson) : _mainJson(std::move(mainJson)) {}

    const std::shared_ptr<::MainJson>& MainJson() const { return _mainJson; }
    std::string Url() const override { return _mainJson ? _mainJson->FilesAssetUrl : std::string(); }
    std::string UrlRoot() const override { return _mainJson ? _mainJson->RootPath : std::string(); }

private:
    std::shared_ptr<::MainJson> _mainJson;
};

// A listed content bundle: the entry's URL under the root of the manifest that lists it, with
// the entry's size.
class FileDefinitionAndMainJsonBundleUrl : public BundleCaching::IBundleUrl
{
public:
    FileDefinitionAndMainJsonBundleUrl(std::shared_ptr<::FileDefinition> fileDefinition,
                                       std::shared_ptr<::MainJson> mainJson)
        : _fileDefinition(std::move(fileDefinition)), _mainJson(std::move(mainJson))
    {
    }

    const std::shared_ptr<::FileDefinition>& FileDefinition() const { return _fileDefinition; }
    const std::shared_ptr<::MainJson>& MainJson() const { return _mainJson; }
    std::string Url() const override { return _fileDefinition ? _fileDefinition->Url : std::string(); }
    std::string UrlRoot() const override { return _mainJson ? _mainJson->RootPath : std::string(); }
    int64_t Size() const override
    {
        return _fileDefinition && _fileDefinition->Size >= 0 ? _fileDefinition->Size : -1;
    }

private:
    std::shared_ptr<::FileDefinition> _fileDefinition;
    std::shared_ptr<::MainJson> _mainJson;
};
