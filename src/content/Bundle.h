#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/JSONNode.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"

namespace IO
{
class ZipBundle;
class ZipBundleRequest;
}  // namespace IO

namespace Serialization::Binary
{
class BinaryReader;
class BinaryWriter;
}  // namespace Serialization::Binary

namespace BundleCaching
{
class BundleLoader;

// The order matters: the derived flags compare by value.
enum class BundleState : int32_t
{
    Empty = 0,
    Loading = 1,
    Loaded = 2,
    Creating = 3,
    Created = 4,
    Error = 5,
};

const char* BundleStateName(BundleState state);

// One content bundle known to the cache: a file addressed by a URL under a content root, kept
// locally under a unique tag and, for engine bundles, opened so that its assets can be read. Its
// bytes come from the packaged resources, else the local file, else a download. Made only by the
// cache, shared by its callers. Main thread, except IsFileCached.
class Bundle : public std::enable_shared_from_this<Bundle>
{
public:
    using Callback = std::function<void(const std::shared_ptr<Bundle>&)>;

    class LoadCallback
    {
    public:
        BundleCaching::Bundle::Callback Callback;
        bool IsPreload = false;
    };

    // The extension of every engine bundle's URL and file; other files are plain.
    static constexpr const char* BundleFileExtension = ".bundle";

    Bundle();
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // Construction, for the cache. A record whose tag is not of the form the cache makes (a
    // GUID) gives null, logged: a tag becomes a path the cache deletes under.
    static std::shared_ptr<Bundle> FromBinary(Serialization::Binary::BinaryReader& reader);
    static std::shared_ptr<Bundle> FromJson(const SimpleJson::JSONNodePtr& node);
    static std::shared_ptr<Bundle> FromUrl(std::string url, int32_t rootIndex);
    void ToBinary(Serialization::Binary::BinaryWriter& writer) const;

    bool IsEngineBundle = false;
    std::string Tag;
    std::string Url;
    int32_t UrlRootIndex = -1;
    BundleState State = BundleState::Empty;
    std::string Error;
    std::shared_ptr<IO::ZipBundle> EngineBundle;
    int32_t LoadAttemptCount = 3;
    // The size a file list gives for the bundle, -1 when none does; a download must match it.
    int64_t Size = -1;

    std::string ShortTag() const { return GetShortTag(Tag); }
    std::string UrlRoot() const;
    std::string UrlWithRoot() const { return UrlRoot() + Url; }
    bool IsLoaded() const { return State >= BundleState::Loaded; }
    bool IsCreated() const { return State >= BundleState::Created; }
    bool IsError() const { return State == BundleState::Error; }
    bool IsFreeSpaceError() const;
    std::string FilePath() const { return GetLocalFilePath(Tag, IsEngineBundle); }
    // Checked once and remembered; any thread.
    bool IsFileCached();
    bool IsInResources() const;
    float LoadingProgress() const;

    static std::string GetShortTag(const std::string& tag);
    static std::string GetLocalFilePath(const std::string& tag, bool engineBundle);
    // A fresh GUID tag with no file at its path, with or without the extension.
    static std::string GetValidTag();
    // 32 lower-case hexadecimal digits in groups 8-4-4-4-12 joined by '-'.
    static bool IsValidTag(std::string_view tag);
    std::string GetInternalResourcePath() const;

    // Asks for the bundle: a preload only makes its file local, a load also opens it. The
    // callback (may be empty) gets the bundle once it is ready or failed, exactly once unless the
    // bundle is unloaded first.
    void Load(bool preload, Callback callback);
    void Unload(bool unloadResources);
    // Empty, and the local file deleted.
    void Remove();
    // False when the bundle's first asset is an audio clip streamed from it.
    static bool CanUnload(const std::shared_ptr<IO::ZipBundle>& bundle);
    std::string ToString() const;

    // The callers waiting, for tests.
    size_t WaitingCount() const { return _loadCallbacks.size(); }
    const std::shared_ptr<BundleLoader>& Loader() const { return _loader; }

private:
    enum class Known : int8_t
    {
        Unknown = -1,
        No = 0,
        Yes = 1,
    };

    bool AllPreloads() const;
    void CallCallbacks();
    void StartLocal();
    void StartResource();
    void StartLoadRoutine(Engine::Routine (Bundle::*routine)(std::shared_ptr<Bundle>));
    void StartDownload();
    void OnLoaderDone();
    void OnLoaderError(const std::string& error);
    // Takes over an open request whose disposal waits; false when there is none.
    bool TakeOverPendingRequest();
    void DisposePendingRequest();
    void StopRoutine(Engine::RoutineHandle& handle);
    void Finish(BundleState state);

    Engine::Routine ResourceRoutine(std::shared_ptr<Bundle> self);
    Engine::Routine LocalRoutine(std::shared_ptr<Bundle> self);
    Engine::Routine DisposeRequestRoutine(std::shared_ptr<IO::ZipBundleRequest> request);

    std::shared_ptr<IO::ZipBundleRequest> _assetCreateRequest;
    Engine::RoutineHandle _disposeRoutine;
    Engine::RoutineHandle _loadRoutine;
    std::vector<LoadCallback> _loadCallbacks;
    std::shared_ptr<BundleLoader> _loader;
    Known _isResourceFile = Known::Unknown;
    std::atomic<int8_t> _isFileCached{static_cast<int8_t>(Known::Unknown)};
    // Changes whenever the waiting callers are dropped, so a pass of calls stops there.
    uint64_t _callbackGeneration = 0;
    bool _callingCallbacks = false;
};
}  // namespace BundleCaching
