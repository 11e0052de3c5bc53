/*
 * Keeps the registry of known bundles and its index on disk. Create makes the component, settles
 * on a folder and reads the index on a worker; until the main thread takes the records over,
 * _isReady is false, Get answers null and Flush writes nothing. Two maps, by tag and by URL, share
 * the same Bundle objects and have to be changed together. Bundles reach the cache through
 * Existing, which does not create it, and run their load routines on it.
 */
#include "content/BundleCache.h"

#include <unicode/uchar.h>
#include <utf8.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "app/CoreBase.h"
#include "app/ThreadHelper.h"
#include "content/Bundle.h"
#include "content/IBundleUrl.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "net/JSON.h"
#include "net/JSONArray.h"
#include "platform/core/StaticState.h"
#include "platform/device/FreeSpace.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace BundleCaching
{
namespace fs = std::filesystem;

namespace
{
// State that outlives a single cache object: the folder stays set when the component is destroyed,
// while OnDestroy clears the other two fields.
struct CacheState
{
    std::string folder;
    Engine::Ref<BundleCache> instance;
    // The object exists even when its set-up failed.
    bool created = false;
};

CacheState& State()
{
    // Allocated and not freed, so it can still be used by code that runs while other static
    // objects are being destroyed at exit.
    static CacheState* state = new CacheState;
    return *state;
}

STATIC_STATE_RESET(BundleCache, [] { State() = CacheState(); });

// Lower case by the simple, locale-free mapping of each code point (bytes of invalid UTF-8
// keep their value, ASCII letters lowered).
std::string ToLowerInvariant(std::string_view text)
{
    std::string lowered;
    lowered.reserve(text.size());
    // The unchecked functions below need valid UTF-8 and could read past the end without it, so
    // other text takes the byte-wise way.
    if (!utf8::is_valid(text.begin(), text.end()))
    {
        for (const char c : text)
            lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return lowered;
    }
    for (auto it = text.begin(); it != text.end();)
    {
        const uint32_t code = utf8::unchecked::next(it);
        utf8::unchecked::append(static_cast<uint32_t>(u_tolower(static_cast<UChar32>(code))),
                                std::back_inserter(lowered));
    }
    return lowered;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path, std::string& error)
{
    std::error_code code;
    const auto size = fs::file_size(path, code);
    if (code)
    {
        error = code.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so a damaged or foreign file cannot claim memory
    // without limit.
    if (size > BundleCache::MaxIndexFileSize)
    {
        error = "file of " + std::to_string(size) + " bytes is larger than an index can be";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that could not be opened and one that shrank after its size was taken both end here,
    // because read fails unless it gets the full count.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

// Writes the bytes through a temporary file renamed over the target, so that a failed write
// leaves the old file as it was.
bool WriteReplacing(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    // Placed next to the target, since rename replaces a file in one step only within the same
    // file system.
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "cannot open '" + temporary.string() + "': " + std::generic_category().message(errno);
        return false;
    }
    size_t written = 0;
    bool ok = true;
    // One write call may take fewer bytes than offered, so the loop goes on from where it stopped.
    // A call interrupted by a signal is simply repeated.
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = "cannot write '" + temporary.string() + "': " + std::generic_category().message(errno);
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The bytes must be on the disk before the rename. In the other order a power loss could leave
    // the new name on a file whose contents never arrived.
    if (ok && ::fsync(fd) != 0)
    {
        error = "cannot write '" + temporary.string() + "': " + std::generic_category().message(errno);
        ok = false;
    }
    // The descriptor is closed in either case, but a failure here is reported only if nothing
    // failed before, so the first reason is kept.
    if (::close(fd) != 0 && ok)
    {
        error = "cannot close '" + temporary.string() + "': " + std::generic_category().message(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = "cannot replace '" + path.string() + "': " + std::generic_category().message(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
}  // namespace

// What the worker reads from the index; the main thread takes it over once the job has ended.
struct BundleCache::IndexRecords
{
    BundleMap tags;
    BundleMap urls;
};

// Creates the cache on first use. If creation gives no object the result is null and the next call
// tries again.
BundleCache* BundleCache::Instance()
{
    if (!State().created)
        Create();
    return State().instance.Get();
}

bool BundleCache::HasInstance()
{
    return static_cast<bool>(State().instance);
}

// For code that must not bring the cache to life, such as a bundle being unloaded during shutdown;
// callers have to expect null.
BundleCache* BundleCache::Existing()
{
    return State().instance.Get();
}

// Returns whether set-up succeeded when it makes the cache, but true for a cache that already
// exists, whatever became of its set-up.
bool BundleCache::Create()
{
    auto& state = State();
    if (state.created && state.instance)
        return true;
    auto* object = Engine::SceneObject::Create(ObjectName);
    auto* cache = object ? object->AddComponent<BundleCache>() : nullptr;
    if (!cache)
        return false;
    // Registered before InitInternal, so code that runs during set-up finds this object and does
    // not create a second one. A failed set-up leaves it registered.
    state.instance = cache;
    state.created = true;
    return cache->InitInternal();
}

BundleCache::~BundleCache()
{
    // The bundles' routines go first: they hold their bundles, and a bundle that goes stops its
    // download on this host.
    StopAllRoutines();
    _bundleUrls.clear();
    _bundleTags.clear();
}

void BundleCache::OnDestroy()
{
    auto& state = State();
    // An object that is no longer the registered one must not wipe out the entry of its successor.
    if (state.instance.Get() == this)
    {
        state.instance = nullptr;
        state.created = false;
    }
}

const std::string& BundleCache::CacheDir()
{
    return State().folder;
}

void BundleCache::SetCacheDir(std::string folder)
{
    State().folder = std::move(folder);
}

uint64_t BundleCache::GetDiskFreeSpace()
{
    return Device::FreeSpace::Available(CoreBase::PersistentDataPath());
}

// Brings a path to the form used as a key: "UI\Icons.PNG" becomes "resources/ui/icons.png". A path
// that already starts with "resources" gets no second prefix.
std::string BundleCache::FixPath(std::string_view path)
{
    std::string fixed;
    if (!path.starts_with("resources"))
        fixed = "resources/";
    fixed.append(path);
    std::replace(fixed.begin(), fixed.end(), '\\', '/');
    return ToLowerInvariant(fixed);
}

void BundleCache::FixPath(std::string* path)
{
    if (path)
        *path = FixPath(std::string_view(*path));
}

std::string BundleCache::InfoFile() const
{
    return (fs::path(CacheDir()) / "info.json").string();
}

std::string BundleCache::BinaryInfoFile() const
{
    return (fs::path(CacheDir()) / "info.bytes").string();
}

// The folder has to be settled first because the index is read from it. Without a folder the cache
// never becomes ready, and Get keeps answering null.
bool BundleCache::InitInternal()
{
    if (!InitCacheDir())
        return false;
    InitInfoFile();
    InitNativeInfoFile();
    return true;
}

bool BundleCache::InitCacheDir()
{
    // Leaves CacheDir set on success and empty on failure; the code below tells from that whether
    // the next place must be tried.
    auto tryFolder = [](const fs::path& base)
    {
        std::error_code error;
        const fs::path folder = base / FolderName;
        fs::create_directories(folder, error);
        if (error || !fs::is_directory(folder, error))
        {
            Engine::Log::Warning("Cannot make the bundle cache folder '" + folder.string() +
                                 "': " + error.message());
            SetCacheDir({});
            return;
        }
        SetCacheDir(folder.string());
    };
    SetCacheDir({});
    const std::string& dataPath = CoreBase::PersistentDataPath();
    if (!dataPath.empty())
        tryFolder(dataPath);
    // The temporary folder is the fallback when the data folder is unknown or cannot be used. The
    // system may empty it, in which case the bundles are fetched again.
    if (CacheDir().empty())
    {
        std::error_code error;
        const fs::path temporary = fs::temp_directory_path(error);
        if (!error)
            tryFolder(temporary / "norveks");
    }
    return !CacheDir().empty();
}

// Runs on a worker thread, so it writes to the records it is given and touches neither map of the
// cache. The binary index wins whenever it exists, even if it turns out unreadable; the JSON one
// is read only in its absence.
void BundleCache::ReadIndex(const std::string& folder, IndexRecords& records)
{
    const fs::path binary = fs::path(folder) / "info.bytes";
    const fs::path json = fs::path(folder) / "info.json";
    std::error_code error;
    auto store = [&records](std::shared_ptr<Bundle> bundle)
    {
        if (!bundle)
            return;
        // The tag map goes first and takes its own reference. That keeps the bundle, and with it
        // the URL used as the key, alive while the pointer is moved into the second map. Of two
        // records with the same key the later one stays.
        records.tags.insert_or_assign(bundle->Tag, bundle);
        records.urls.insert_or_assign(bundle->Url, std::move(bundle));
    };
    if (fs::exists(binary, error))
    {
        std::string reason;
        auto bytes = ReadWholeFile(binary, reason);
        if (!bytes)
        {
            Engine::Log::Error("Bundle cache index '" + binary.string() + "' not read: " + reason);
            return;
        }
        // What was read before the damage stays.
        if (!ParseBinaryIndex(*bytes, records.tags, records.urls, reason))
            Engine::Log::Error("Bundle cache index '" + binary.string() + "' is damaged: " + reason);
        return;
    }
    if (fs::exists(json, error))
    {
        std::string reason;
        auto bytes = ReadWholeFile(json, reason);
        if (!bytes)
        {
            Engine::Log::Error("Bundle cache index '" + json.string() + "' not read: " + reason);
            return;
        }
        auto root = SimpleJson::JSON::Parse(*bytes);
        if (SimpleJson::JSONNode::IsNull(root))
        {
            Engine::Log::Error("Bundle cache index '" + json.string() + "' is no JSON document");
            return;
        }
        auto list = root->Get("bundles");
        if (SimpleJson::JSONNode::IsNull(list) || !list->IsArray())
            return;
        for (const auto& element : *list->AsArray())
            store(Bundle::FromJson(element));
    }
}

// Reads a 16-bit count and then that many pairs of tag and URL. A negative count yields no records
// and no error. Reader exceptions are turned into a false result here, and the records stored
// before the failure remain in the maps.
bool BundleCache::ParseBinaryIndex(std::span<const uint8_t> bytes, BundleMap& tags, BundleMap& urls,
                                   std::string& error)
{
    Serialization::Binary::BinaryReader reader(bytes);
    try
    {
        const int32_t count = reader.ReadInt16();
        for (int32_t i = 0; i < count; ++i)
        {
            auto bundle = Bundle::FromBinary(reader);
            // A record with a bad tag costs only itself, as its two strings have already been
            // read.
            if (!bundle)
                continue;
            tags.insert_or_assign(bundle->Tag, bundle);
            urls.insert_or_assign(bundle->Url, std::move(bundle));
        }
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
    return true;
}

void BundleCache::InitInfoFile()
{
    // Shared by the worker's job and the completion below, so the records live until the later of
    // the two is done with them. The folder is copied for the same reason: the worker does not
    // read the shared state.
    auto records = std::make_shared<IndexRecords>();
    const std::string folder = CacheDir();
    StartRoutine(ThreadHelper::HelperRoutine([records, folder] { ReadIndex(folder, *records); },
                                             [this, records]
                                             {
                                                 // The maps are replaced whole. Nothing from Get is
                                                 // lost by that, because it adds no bundle before
                                                 // _isReady is set on the last line here.
                                                 _bundleTags = std::move(records->tags);
                                                 _bundleUrls = std::move(records->urls);
                                                 _isReady = true;
                                             }));
}

// Collects the names of bundles shipped with the application from a list in the resources. A
// missing or malformed list leaves the set as it is, and IsNativeCached then finds nothing new.
void BundleCache::InitNativeInfoFile()
{
    const bool iPhone = Engine::Application::PlatformName() == "IPhonePlayer";
    const auto text = Engine::Resources::LoadText(std::string(iPhone ? "ios" : "android") + "/cacheList");
    if (!text)
        return;
    auto root = SimpleJson::JSON::Parse(*text);
    if (SimpleJson::JSONNode::IsNull(root))
        return;
    auto list = root->Get("list");
    if (SimpleJson::JSONNode::IsNull(list) || !list->IsArray())
        return;
    for (const auto& element : *list->AsArray())
    {
        if (auto name = SimpleJson::JSONNode::ToText(element))
            _nativeCache[*name] = true;
    }
}

void BundleCache::Store(const std::shared_ptr<Bundle>& bundle)
{
    _bundleTags.insert_or_assign(bundle->Tag, bundle);
    _bundleUrls.insert_or_assign(bundle->Url, bundle);
}

// Returns the one shared object for a URL, making it on first request. Null means the index is not
// read yet, or there is no URL. The root is not part of the key: the same URL under two roots
// gives the same bundle.
std::shared_ptr<Bundle> BundleCache::Get(const IBundleUrl* bundleUrl)
{
    if (!_isReady || !bundleUrl)
        return nullptr;
    const std::string url = bundleUrl->Url();
    if (url.empty())
        return nullptr;
    const std::string root = bundleUrl->UrlRoot();
    int32_t rootIndex = -1;
    // Roots are stored once and bundles refer to them by position, so entries of this list must
    // not be removed or reordered while bundles exist.
    for (size_t i = 0; i < _bundlesUrlsRoots.size(); ++i)
    {
        if (_bundlesUrlsRoots[i] == root)
        {
            rootIndex = static_cast<int32_t>(i);
            break;
        }
    }
    if (rootIndex < 0)
    {
        _bundlesUrlsRoots.push_back(root);
        rootIndex = static_cast<int32_t>(_bundlesUrlsRoots.size() - 1);
    }
    const int64_t size = bundleUrl->Size();
    auto found = _bundleUrls.find(url);
    if (found != _bundleUrls.end())
    {
        const auto& bundle = found->second;
        // A bundle from the index has no root until someone asks for it. The first root given
        // stays; a later request with another one does not change it.
        if (bundle->UrlRootIndex < 0)
            bundle->UrlRootIndex = rootIndex;
        // A negative size means the caller knows none, and must not erase a size learned earlier.
        if (size >= 0)
            bundle->Size = size;
        return bundle;
    }
    auto bundle = Bundle::FromUrl(url, rootIndex);
    if (size >= 0)
        bundle->Size = size;
    Store(bundle);
    return bundle;
}

std::string BundleCache::GetUrlRoot(int32_t index) const
{
    // Covers the index -1 of a bundle nobody has requested yet; its root is then empty.
    if (index < 0 || static_cast<size_t>(index) >= _bundlesUrlsRoots.size())
        return {};
    return _bundlesUrlsRoots[static_cast<size_t>(index)];
}

bool BundleCache::Flush()
{
    // Before the index has been read the maps are empty, and writing them would replace the stored
    // index with nothing.
    return _isReady && FlushInternal();
}

bool BundleCache::FlushInternal()
{
    std::error_code error;
    fs::create_directories(CacheDir(), error);
    if (error)
    {
        Engine::Log::Warning("Bundle cache index not written: " + error.message());
        return false;
    }
    size_t count = _bundleTags.size();
    // The count is written as a 16-bit number, so it is cut to the limit before it is written and
    // the loop below stops at the same figure. Count and records must agree, or the reader would
    // run past the end.
    if (count > static_cast<size_t>(MaxIndexRecords))
    {
        Engine::Log::Error("Bundle cache index holds " + std::to_string(MaxIndexRecords) + " of " +
                           std::to_string(count) + " bundles; the rest are forgotten");
        count = static_cast<size_t>(MaxIndexRecords);
    }
    Serialization::Binary::BinaryWriter writer(nullptr);
    writer.Write<int16_t>(static_cast<int32_t>(count), "Count");
    size_t written = 0;
    for (const auto& [tag, bundle] : _bundleTags)
    {
        if (written++ == count)
            break;
        bundle->ToBinary(writer);
    }
    std::string reason;
    if (!WriteReplacing(BinaryInfoFile(), writer.Bytes(), reason))
    {
        Engine::Log::Warning("Bundle cache index not written: " + reason);
        return false;
    }
    // The JSON index goes only once the binary one is in place. A failure to delete it is not
    // reported, because ReadIndex prefers the binary file anyway.
    fs::remove(InfoFile(), error);
    return true;
}

void BundleCache::Remove(const std::shared_ptr<Bundle>& bundle)
{
    if (!bundle)
        return;
    auto tag = _bundleTags.find(bundle->Tag);
    // The map may by now hold a different bundle under this key; only an entry that is this very
    // object is taken out.
    if (tag != _bundleTags.end() && tag->second == bundle)
        _bundleTags.erase(tag);
    auto url = _bundleUrls.find(bundle->Url);
    if (url != _bundleUrls.end() && url->second == bundle)
        _bundleUrls.erase(url);
    bundle->Remove();
}

// Forgets the bundle but leaves its file, whose path is returned so that the caller can deal with
// it. Unlike Remove, it erases by key without checking which object is stored there.
std::string BundleCache::WeakRemove(const std::shared_ptr<Bundle>& bundle)
{
    if (!bundle)
        return {};
    if (!bundle->Tag.empty())
        _bundleTags.erase(bundle->Tag);
    if (!bundle->Url.empty())
        _bundleUrls.erase(bundle->Url);
    return bundle->FilePath();
}

// A known URL is not enough: the file itself must have been found. The bundle remembers that
// answer, so repeated calls do not go to the disk each time.
bool BundleCache::IsCached(const std::string& url) const
{
    auto found = _bundleUrls.find(url);
    return found != _bundleUrls.end() && found->second->IsFileCached();
}

bool BundleCache::IsNativeCached(const std::string& url) const
{
    // Folder and extension are dropped and the rest lowered, so "sounds/Click.bundle" is looked up
    // as "click". Names from the list are stored as written, so they match only in lower case.
    const std::string name = ToLowerInvariant(fs::path(url).stem().string());
    return _nativeCache.contains(name);
}

void BundleCache::ClearCacheFolder()
{
    Engine::Log::Warning("Deleting old resources and cache cleaning!");
    if (!CacheDir().empty())
    {
        std::error_code error;
        // remove_all takes symbolic links themselves, never what they point at.
        if (fs::exists(CacheDir(), error))
            fs::remove_all(CacheDir(), error);
        if (error)
            Engine::Log::Warning("Exception in BundleCache.ClearCacheFolder (folder deletion): " +
                                 error.message());
        error.clear();
        fs::create_directories(CacheDir(), error);
        if (error)
            Engine::Log::Warning("Exception in BundleCache.ClearCacheFolder (folder creation) : " +
                                 error.message());
    }
    // The engine keeps no download cache of its own here.
    _bundleTags.clear();
    _bundleUrls.clear();
    // Writes an index with no records into the new folder. Bundles still held by callers live on,
    // but the cache no longer knows them.
    if (_isReady)
        FlushInternal();
}

// Finds bundle files whose tag no record claims, for example after the index was lost or cut
// short. Only files with the engine bundle extension are reported, and nothing is deleted here. If
// listing a folder fails, the files found up to then are returned.
std::vector<std::string> BundleCache::GetLostFiles() const
{
    std::vector<std::string> lost;
    std::error_code error;
    const std::string extension = Bundle::BundleFileExtension;
    try
    {
        for (const auto& folder : fs::directory_iterator(CacheDir()))
        {
            // Only the cache's own short-tag folders, never one that leads elsewhere.
            if (folder.is_symlink() || !folder.is_directory() ||
                folder.path().filename() == DynamicFolderName)
                continue;
            for (const auto& file : fs::directory_iterator(folder.path()))
            {
                const std::string name = file.path().filename().string();
                if (!file.is_regular_file() || !name.ends_with(extension))
                    continue;
                // The file name without its extension is the tag, so "3f2a....bundle" is looked up
                // as "3f2a...".
                const std::string tag = name.substr(0, name.size() - extension.size());
                if (!_bundleTags.contains(tag))
                    lost.push_back(file.path().string());
            }
        }
    }
    catch (const std::exception& failure)
    {
        Engine::Log::Warning(std::string("Exception in BundleCache.GetLostFiles: ") + failure.what());
    }
    return lost;
}
}  // namespace BundleCaching
