/*
 * Takes a bundle from its URL to a local file or an opened archive and answers the callers waiting
 * for it. Load queues the caller and starts a routine on the BundleCache host: packaged resources
 * come first, then the local file, then a download that leads back to the local file. Finish sets
 * State and runs the queue through CallCallbacks. Unload can cut in at a wait: it stops the
 * routine, drops the queue and leaves a half-finished open to a disposal routine, which a later
 * load may take over.
 */
#include "content/Bundle.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/CoreBase.h"
#include "app/Guid.h"
#include "content/BundleCache.h"
#include "content/BundleLoader.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "platform/core/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/io/ZipBundle.h"

namespace BundleCaching
{
namespace
{
// The error code overload does not throw for a file system error, so a missing folder or a denied
// path simply counts as no file.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Rebuilds a bundle from an index record. The tag is checked before a path is made from it, and
// State comes from what is on disk now, since the record does not hold it.
std::shared_ptr<Bundle> FromRecord(std::string tag, std::string url)
{
    if (!Bundle::IsValidTag(tag))
    {
        Engine::Log::Error("Bundle cache index: record for '" + url.substr(0, 200) +
                           "' skipped, its tag is not one the cache makes");
        return nullptr;
    }
    auto bundle = std::make_shared<Bundle>();
    bundle->Tag = std::move(tag);
    bundle->Url = std::move(url);
    // Must be set before FilePath is asked for, because the path depends on it as well as on Tag.
    bundle->IsEngineBundle = bundle->Url.ends_with(Bundle::BundleFileExtension);
    if (FileExists(bundle->FilePath()))
        bundle->State = BundleState::Loaded;
    return bundle;
}
}  // namespace

const char* BundleStateName(BundleState state)
{
    switch (state)
    {
        case BundleState::Empty:
            return "Empty";
        case BundleState::Loading:
            return "Loading";
        case BundleState::Loaded:
            return "Loaded";
        case BundleState::Creating:
            return "Creating";
        case BundleState::Created:
            return "Created";
        case BundleState::Error:
            return "Error";
    }
    return "Empty";
}

Bundle::Bundle() = default;

Bundle::~Bundle()
{
    if (_loader)
        _loader->Dispose();
}

std::shared_ptr<Bundle> Bundle::FromBinary(Serialization::Binary::BinaryReader& reader)
{
    // The order mirrors ToBinary. Both strings are read before the tag is judged, so the reader
    // stands at the next record even when this one is refused.
    std::string tag = reader.ReadString();
    std::string url = reader.ReadString();
    return FromRecord(std::move(tag), std::move(url));
}

std::shared_ptr<Bundle> Bundle::FromJson(const SimpleJson::JSONNodePtr& node)
{
    if (SimpleJson::JSONNode::IsNull(node))
        return nullptr;
    // A missing tag becomes an empty string, which FromRecord refuses.
    return FromRecord(SimpleJson::JSONNode::ToText(node->Get("tag")).value_or(""),
                      SimpleJson::JSONNode::ToText(node->Get("url")).value_or(""));
}

std::shared_ptr<Bundle> Bundle::FromUrl(std::string url, int32_t rootIndex)
{
    auto bundle = std::make_shared<Bundle>();
    bundle->Tag = GetValidTag();
    bundle->Url = std::move(url);
    bundle->UrlRootIndex = rootIndex;
    bundle->IsEngineBundle = bundle->Url.ends_with(BundleFileExtension);
    if (FileExists(bundle->FilePath()))
        bundle->State = BundleState::Loaded;
    return bundle;
}

// Tag and URL are all that is stored. The root index is a position in a list of the running cache
// and would mean nothing in the next run.
void Bundle::ToBinary(Serialization::Binary::BinaryWriter& writer) const
{
    writer.WriteString(Tag);
    writer.WriteString(Url);
}

std::string Bundle::UrlRoot() const
{
    auto* cache = BundleCache::Existing();
    return cache ? cache->GetUrlRoot(UrlRootIndex) : std::string();
}

bool Bundle::IsFreeSpaceError() const
{
    return State == BundleState::Error && EqualsIgnoreCase(Error, BundleLoader::DiskSpaceError);
}

// Two threads may both find the answer unknown and both look at the disk; they then store what
// they saw, so no lock is used. Code that changes the file must reset the stored value, as
// OnLoaderDone and Remove do.
bool Bundle::IsFileCached()
{
    int8_t known = _isFileCached.load();
    if (known == static_cast<int8_t>(Known::Unknown))
    {
        known = static_cast<int8_t>(FileExists(FilePath()) ? Known::Yes : Known::No);
        _isFileCached.store(known);
    }
    return known == static_cast<int8_t>(Known::Yes);
}

bool Bundle::IsInResources() const
{
    return Engine::Resources::Exists(GetInternalResourcePath());
}

float Bundle::LoadingProgress() const
{
    return _loader ? _loader->Progress : 0.f;
}

// Names the subfolder that spreads the files out: "3f2a..." goes to "3f". A tag of two characters
// or fewer gets "__".
std::string Bundle::GetShortTag(const std::string& tag)
{
    return tag.size() > 2 ? tag.substr(0, 2) : "__";
}

// For a tag starting "3f2a" this gives the cache folder, then "3f/3f2a...", with ".bundle" added
// for an engine bundle. Backslashes are turned so that the path has one form everywhere.
std::string Bundle::GetLocalFilePath(const std::string& tag, bool engineBundle)
{
    std::string path = (std::filesystem::path(BundleCache::CacheDir()) / GetShortTag(tag) / tag).string();
    std::replace(path.begin(), path.end(), '\\', '/');
    if (engineBundle)
        path += BundleFileExtension;
    return path;
}

std::string Bundle::GetValidTag()
{
    for (;;)
    {
        std::string tag = Guid::NewText();
        if (!FileExists(GetLocalFilePath(tag, true)) && !FileExists(GetLocalFilePath(tag, false)))
            return tag;
    }
}

// Upper-case digits are refused, and neither a dot nor a slash can pass, so a tag read from disk
// cannot lead out of the cache folder.
bool Bundle::IsValidTag(std::string_view tag)
{
    if (tag.size() != 36)
        return false;
    for (size_t i = 0; i < tag.size(); ++i)
    {
        const char c = tag[i];
        // The dashes close the groups: 8 digits put the first at index 8, then groups of 4 put the
        // others at 13, 18 and 23. 32 digits and 4 dashes make the 36 characters.
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

// Resources are looked up without an extension, so "sounds/click.bundle" becomes "sounds/click".
std::string Bundle::GetInternalResourcePath() const
{
    const auto dot = Url.find_last_of('.');
    return dot == std::string::npos ? Url : Url.substr(0, dot);
}

// Asked again by the routines when they reach the decision to open, not fixed when the load
// starts. A full load that joins a running preload before then therefore gets the bundle opened.
// An empty list gives true.
bool Bundle::AllPreloads() const
{
    return std::all_of(_loadCallbacks.begin(), _loadCallbacks.end(),
                       [](const LoadCallback& entry) { return entry.IsPreload; });
}

void Bundle::Load(bool preload, Callback callback)
{
    // After a failure both remembered answers are dropped, so the retry looks at the resources and
    // the disk afresh.
    if (State == BundleState::Error)
    {
        _isResourceFile = Known::Unknown;
        _isFileCached.store(static_cast<int8_t>(Known::Unknown));
        State = BundleState::Empty;
    }
    // Queued before the state is examined, so a caller who arrives during a load is answered by
    // the one already running.
    _loadCallbacks.push_back({std::move(callback), preload});
    if (State == BundleState::Loading)
        return;
    if (AllPreloads())
    {
        if (State == BundleState::Loaded || State == BundleState::Creating || State == BundleState::Created)
        {
            CallCallbacks();
            return;
        }
    }
    else
    {
        // A full load waits for an open under way and is answered at once when the bundle is open.
        // In the Loaded state the file is local but not open, so it goes on and starts a load.
        if (State == BundleState::Creating)
            return;
        if (State == BundleState::Created)
        {
            CallCallbacks();
            return;
        }
    }
    Error.clear();
    State = BundleState::Loading;
    // Goes straight to the file only when an earlier load has shown that the resources lack the
    // bundle. On a first load that is still unknown, so the resources are tried even if the file
    // exists.
    if (IsFileCached() && _isResourceFile == Known::No)
        StartLocal();
    else
        StartResource();
}

void Bundle::CallCallbacks()
{
    // A pass under way takes the callers added meanwhile.
    if (_callingCallbacks)
        return;
    // A callback may drop the last outside reference to the bundle; this one keeps it alive until
    // the pass is over.
    auto self = shared_from_this();
    _callingCallbacks = true;
    const uint64_t generation = _callbackGeneration;
    while (!_loadCallbacks.empty() && generation == _callbackGeneration)
    {
        // The queue is emptied before the calls, so a callback that calls Load adds to a new list
        // and does not disturb this iteration. The outer loop then picks up the new entries.
        auto waiting = std::exchange(_loadCallbacks, {});
        for (auto& entry : waiting)
        {
            // Unload called from a callback raises the generation, and the remaining callers of
            // this batch are dropped with the rest.
            if (generation != _callbackGeneration)
                break;
            if (entry.Callback)
                entry.Callback(self);
        }
        // A load started from a callback answers the callers that came with it.
        if (State == BundleState::Loading || State == BundleState::Creating)
            break;
    }
    _callingCallbacks = false;
}

void Bundle::Finish(BundleState state)
{
    // The state must be in place before the callbacks run, since they read it and may call Load
    // again.
    State = state;
    CallCallbacks();
}

void Bundle::StartResource()
{
    StartLoadRoutine(&Bundle::ResourceRoutine);
}

void Bundle::StartLocal()
{
    StartLoadRoutine(&Bundle::LocalRoutine);
}

// Starts one of the two load routines on the cache, which hosts them. Without a cache the load
// fails at once and the waiting callers are told so.
void Bundle::StartLoadRoutine(Engine::Routine (Bundle::*routine)(std::shared_ptr<Bundle>))
{
    auto* cache = BundleCache::Existing();
    if (!cache)
    {
        Error = "No bundle cache";
        Finish(BundleState::Error);
        return;
    }
    // The routine runs inline up to its first wait and may hand over to another one it starts;
    // the handle kept is the one still running.
    const Engine::RoutineHandle handle = cache->StartRoutine((this->*routine)(shared_from_this()));
    // When ResourceRoutine hands over to LocalRoutine inline, the inner call has already stored
    // its handle. The outer routine has ended by then, and storing its handle would leave Unload
    // nothing to stop.
    if (cache->IsRoutineRunning(handle))
        _loadRoutine = handle;
}

Engine::Routine Bundle::ResourceRoutine(std::shared_ptr<Bundle> self)
{
    // `self` keeps the bundle alive while its routine runs, even when the cache forgets it.
    (void)self;
    const std::string path = GetInternalResourcePath();
    auto bytes = Engine::Resources::LoadBytes(path);
    _isResourceFile = bytes ? Known::Yes : Known::No;
    if (!bytes)
    {
        StartLocal();
        co_return;
    }
    // A preload needs no more than the knowledge that the resource exists, so the bytes are let go
    // and a full load reads them again.
    if (AllPreloads())
    {
        Finish(BundleState::Loaded);
        co_return;
    }
    State = BundleState::Creating;
    if (!TakeOverPendingRequest())
        _assetCreateRequest = IO::ZipBundle::LoadFromMemoryAsync(std::move(*bytes));
    // A reference of its own keeps the request alive across the wait, whatever happens to the
    // member meanwhile.
    auto request = _assetCreateRequest;
    Engine::AsyncWait opened(request->Operation());
    co_await opened;
    EngineBundle = request->Bundle();
    _assetCreateRequest = nullptr;
    if (!EngineBundle)
        CoreBase::TrySendLoadErrorToCrashReports("Failed to load local resource: " + path);
    Finish(EngineBundle ? BundleState::Created : BundleState::Error);
}

Engine::Routine Bundle::LocalRoutine(std::shared_ptr<Bundle> self)
{
    (void)self;
    if (!IsFileCached())
    {
        StartDownload();
        co_return;
    }
    if (AllPreloads())
    {
        Finish(BundleState::Loaded);
        co_return;
    }
    co_await Engine::NextFrame();
    State = BundleState::Creating;
    // A plain file has nothing to open: it reaches Created with EngineBundle still null.
    if (!IsEngineBundle)
    {
        Finish(BundleState::Created);
        co_return;
    }
    if (!TakeOverPendingRequest())
        _assetCreateRequest = IO::ZipBundle::LoadFromFileAsync(FilePath());
    auto request = _assetCreateRequest;
    Engine::AsyncWait opened(request->Operation());
    co_await opened;
    EngineBundle = request->Bundle();
    _assetCreateRequest = nullptr;
    if (!EngineBundle)
    {
        CoreBase::TrySendLoadErrorToCrashReports(
            Format("Failed to load cache resource: {0}. Will try reload '{1}'", UrlWithRoot(), "False"));
        Error = "Failed to load from local cache";
    }
    Finish(EngineBundle ? BundleState::Created : BundleState::Error);
}

void Bundle::StartDownload()
{
    if (_loader)
        return;
    _loader = BundleLoader::DownloadFromWeb(shared_from_this(), LoadAttemptCount);
    // The handlers are stored in the loader and the bundle owns the loader. A strong reference
    // here would close a circle and neither would ever be freed.
    std::weak_ptr<Bundle> weak = weak_from_this();
    _loader->Done.Add(
        [weak]
        {
            if (auto bundle = weak.lock())
                bundle->OnLoaderDone();
        });
    _loader->Error.Add(
        [weak](const std::string& error)
        {
            if (auto bundle = weak.lock())
                bundle->OnLoaderError(error);
        });
}

void Bundle::OnLoaderDone()
{
    // The member is emptied first, so StartDownload can make a new loader if LocalRoutine again
    // finds no file.
    auto loader = std::exchange(_loader, nullptr);
    if (loader)
        loader->Dispose();
    // The stored answer is still the one from before the download. Kept, it would make
    // LocalRoutine miss the new file and download again.
    _isFileCached.store(static_cast<int8_t>(Known::Unknown));
    State = BundleState::Loaded;
    StartLocal();
}

void Bundle::OnLoaderError(const std::string& error)
{
    auto loader = std::exchange(_loader, nullptr);
    if (loader)
        loader->Stop();
    _isFileCached.store(static_cast<int8_t>(Known::Unknown));
    Error = error;
    Finish(BundleState::Error);
}

// A load that follows soon after an Unload can reuse the open still in progress. Stopping the
// disposal routine is what keeps the archive from being closed under the new load.
bool Bundle::TakeOverPendingRequest()
{
    auto* cache = BundleCache::Existing();
    if (!_assetCreateRequest || !_disposeRoutine || !cache || !cache->IsRoutineRunning(_disposeRoutine))
        return false;
    cache->StopRoutine(_disposeRoutine);
    _disposeRoutine = {};
    return true;
}

// Gives up an open nobody waits for any more. A finished one is closed on the spot, as is the case
// when no cache is left to host a routine; otherwise a routine waits for it. A disposal already
// running is left alone.
void Bundle::DisposePendingRequest()
{
    auto* cache = BundleCache::Existing();
    if (!_assetCreateRequest || (_disposeRoutine && cache && cache->IsRoutineRunning(_disposeRoutine)))
        return;
    if (_assetCreateRequest->IsDone() || !cache)
    {
        if (const auto& opened = _assetCreateRequest->Bundle())
            opened->Unload(true);
        _assetCreateRequest = nullptr;
        return;
    }
    _disposeRoutine = cache->StartRoutine(DisposeRequestRoutine(_assetCreateRequest));
}

Engine::Routine Bundle::DisposeRequestRoutine(std::shared_ptr<IO::ZipBundleRequest> request)
{
    // The bundle stays alive until the open it gave up on is closed.
    auto self = shared_from_this();
    // The wait comes first so that the caller has stored the handle before the last line of this
    // routine clears it.
    co_await Engine::NextFrame();
    Engine::AsyncWait opened(request->Operation());
    co_await opened;
    if (const auto& bundle = request->Bundle())
        bundle->Unload(true);
    // Cleared only if the member still holds the request given to this routine.
    if (_assetCreateRequest == request)
        _assetCreateRequest = nullptr;
    _disposeRoutine = {};
}

// The handle is emptied even when the cache is gone, so it cannot be mistaken for a running
// routine later.
void Bundle::StopRoutine(Engine::RoutineHandle& handle)
{
    if (handle)
    {
        if (auto* cache = BundleCache::Existing())
            cache->StopRoutine(handle);
    }
    handle = {};
}

void Bundle::Unload(bool unloadResources)
{
    if (EngineBundle && !CanUnload(EngineBundle))
        return;
    // A bundle that was open falls back to Loaded; otherwise the state returns to Empty, even if
    // the file is local, and the next load finds the file again.
    State = EngineBundle ? BundleState::Loaded : BundleState::Empty;
    if (EngineBundle)
    {
        EngineBundle->Unload(unloadResources);
        EngineBundle = nullptr;
    }
    // The load routine stops before its request is given up; otherwise it could resume and store
    // the opened archive in EngineBundle after the unload.
    StopRoutine(_loadRoutine);
    DisposePendingRequest();
    _loadCallbacks.clear();
    // Tells a CallCallbacks pass further up the stack that its batch is no longer valid. Clearing
    // the list alone would not reach the callers it has already taken out.
    ++_callbackGeneration;
    if (auto loader = std::exchange(_loader, nullptr))
        loader->Stop();
}

void Bundle::Remove()
{
    State = BundleState::Empty;
    const std::string path = FilePath();
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        std::filesystem::remove(path, error);
    if (error)
        Engine::Log::Warning("Cannot delete the bundle file '" + path + "': " + error.message());
    // Records the removal without another look at the disk, so the next load does not rely on an
    // earlier positive answer.
    _isFileCached.store(static_cast<int8_t>(Known::No));
}

// A null or empty archive may always go. Otherwise the first asset decides for the whole archive,
// because a streamed clip still reads from it while it plays.
bool Bundle::CanUnload(const std::shared_ptr<IO::ZipBundle>& bundle)
{
    if (!bundle || bundle->Assets().empty())
        return true;
    const auto& first = bundle->Assets().front();
    return !(first.Kind == IO::ZipAssetKind::Audio && first.Streaming);
}

std::string Bundle::ToString() const
{
    return Format("Url:'{0}', Tag:'{1}', State:'{2}'", Url, Tag, BundleStateName(State));
}
}  // namespace BundleCaching
