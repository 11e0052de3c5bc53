#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "platform/engine/Behaviour.h"

namespace BundleCaching
{
class Bundle;
class IBundleUrl;

// The downloaded content bundles on the device: the cache folder "bundleCache" in the data
// folder, one Bundle per known bundle, and the index "info.bytes" that lists them (tag and
// relative URL) across runs. A component on its own object "BundleCache", made on first use; it
// also hosts the routines of every bundle and download. Bundles are keyed by relative URL alone,
// so changed content reaches the device only under a new URL. Main thread, except where marked.
class BundleCache : public Engine::Behaviour
{
public:
    using BundleMap = tsl::ordered_map<std::string, std::shared_ptr<Bundle>>;

    static constexpr uint32_t MegaByte = 1048576;
    static constexpr const char* ObjectName = "BundleCache";
    static constexpr const char* FolderName = "bundleCache";
    static constexpr const char* DynamicFolderName = "_dynamic";
    // The index counts its records in 16 bits.
    static constexpr int32_t MaxIndexRecords = 32767;
    // An index file larger than this is not read (it would take far more records than fit).
    static constexpr uintmax_t MaxIndexFileSize = 64u * 1024u * 1024u;

    // The cache, made first when there is none.
    static BundleCache* Instance();
    static bool HasInstance();
    // The cache when it exists, without making one.
    static BundleCache* Existing();
    // Makes the cache object once; false when no cache folder could be made (the object is kept,
    // and a later Create answers true).
    static bool Create();

    // The absolute path of the cache folder; empty when none could be made or none is set up.
    static const std::string& CacheDir();
    static void SetCacheDir(std::string folder);

    // Bytes available on the file system of the data folder.
    static uint64_t GetDiskFreeSpace();

    // The key of a lookup by asset path: "resources/" put in front unless the path begins with
    // "resources" (case-sensitive), backslashes made '/', then lower-cased (invariant).
    static std::string FixPath(std::string_view path);
    static void FixPath(std::string* path);

    // The index has been read (also when reading failed).
    bool IsReady() const { return _isReady; }
    std::string InfoFile() const;
    std::string BinaryInfoFile() const;
    // Relative URL to bundle.
    const BundleMap& Bundles() const { return _bundleUrls; }
    const BundleMap& BundleTags() const { return _bundleTags; }

    // Finds or makes the bundle of the address; null before the cache is ready and for an
    // address without a relative URL. A bundle keeps the first root it is given in a run.
    std::shared_ptr<Bundle> Get(const IBundleUrl* bundleUrl);
    std::string GetUrlRoot(int32_t index) const;
    // Writes the index; false when not ready or when writing failed.
    bool Flush();
    void Remove(const std::shared_ptr<Bundle>& bundle);
    // Takes the bundle out of the maps and returns its file's path, touching neither.
    std::string WeakRemove(const std::shared_ptr<Bundle>& bundle);
    // A bundle is known for the URL and its file exists. Any thread, while nothing changes the
    // maps.
    bool IsCached(const std::string& url) const;
    bool IsNativeCached(const std::string& url) const;
    // Deletes the cache folder with everything in it and forgets every bundle.
    void ClearCacheFolder();
    // The bundle files in the cache that no known bundle owns. Any thread, while nothing changes
    // the maps.
    std::vector<std::string> GetLostFiles() const;

    // The records of an "info.bytes" into the two maps, a later record of a key replacing the
    // earlier one, records with a foreign tag left out. False, with the reason, when the bytes end
    // inside a record; the records before it stay. Any thread.
    static bool ParseBinaryIndex(std::span<const uint8_t> bytes, BundleMap& tags, BundleMap& urls,
                                 std::string& error);

    ~BundleCache() override;

protected:
    void OnDestroy() override;

private:
    struct IndexRecords;

    bool InitInternal();
    bool InitCacheDir();
    void InitInfoFile();
    void InitNativeInfoFile();
    bool FlushInternal();
    static void ReadIndex(const std::string& folder, IndexRecords& records);
    void Store(const std::shared_ptr<Bundle>& bundle);

    BundleMap _bundleTags;
    BundleMap _bundleUrls;
    std::unordered_map<std::string, bool> _nativeCache;
    bool _isReady = false;
    std::vector<std::string> _bundlesUrlsRoots;
};
}  // namespace BundleCaching
