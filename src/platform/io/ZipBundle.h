#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class AsyncOperation;
}

namespace IO
{
// What an asset of a bundle is, told by the extension of its entry's name.
enum class ZipAssetKind : int32_t
{
    // .txt .json .bytes .xml .csv .html .htm .yaml .fnt
    Text = 0,
    // .png .jpg .jpeg
    Texture = 1,
    // .wav .ogg .mp3
    Audio = 2,
    // .prefab
    Template = 3,
    // Anything else.
    Binary = 4,
};

const char* ZipAssetKindName(ZipAssetKind kind);
ZipAssetKind ZipAssetKindOf(const std::string& name);

struct ZipAsset
{
    std::string Name;
    ZipAssetKind Kind = ZipAssetKind::Binary;
    // Uncompressed bytes, as the archive states them.
    uint64_t Size = 0;
    // An audio clip played from the bundle while it plays: its entry's comment reads "streaming".
    bool Streaming = false;
};

class ZipBundleRequest;

// A content bundle: a zip archive (libzip) whose file entries are its assets. Opened from a file
// (kept open, read on demand) or from bytes it keeps. No entry whose stated uncompressed size
// passes MaxEntrySize is ever read: the size is checked before anything is allocated for it.
// Reading an entry to its end checks its CRC. Main thread, except Verify, which touches nothing
// shared and runs on worker threads.
class ZipBundle
{
public:
    // Default of MaxEntrySize.
    static constexpr uint64_t DefaultMaxEntrySize = 256ull * 1024ull * 1024ull;

    ~ZipBundle();
    ZipBundle(const ZipBundle&) = delete;
    ZipBundle& operator=(const ZipBundle&) = delete;

    // Null, with the reason in `error`, when the bytes are no archive.
    static std::shared_ptr<ZipBundle> OpenFile(const std::filesystem::path& path,
                                               std::string* error = nullptr);
    static std::shared_ptr<ZipBundle> OpenMemory(std::vector<uint8_t> bytes, std::string* error = nullptr);

    // The same as requests that complete on the next frame (the engine's asynchronous open).
    static std::shared_ptr<ZipBundleRequest> LoadFromFileAsync(std::filesystem::path path);
    static std::shared_ptr<ZipBundleRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

    // Reads every entry once to its end: true when the archive opens and every entry has its
    // stated size (within MaxEntrySize) and CRC. Otherwise false with the reason.
    static bool Verify(const std::filesystem::path& path, std::string& error);
    static bool VerifyMemory(const std::vector<uint8_t>& bytes, std::string& error);

    // The setting: the largest uncompressed entry that is read (a static-state reset restores
    // the default). Any thread.
    static uint64_t MaxEntrySize();
    static void SetMaxEntrySize(uint64_t bytes);

    // The file entries (folders left out), in archive order.
    const std::vector<ZipAsset>& Assets() const { return _assets; }
    std::vector<std::string> GetAllAssetNames() const;
    const ZipAsset* FindAsset(const std::string& name) const;

    // The whole entry, CRC checked; nothing (logged) when it is missing, too large or damaged,
    // or once the bundle is unloaded.
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name, std::string* error = nullptr);
    // The first asset of that kind among the bundle's assets, or nothing.
    std::optional<std::vector<uint8_t>> LoadFirstOfKind(ZipAssetKind kind, std::string* name = nullptr);

    // Closes the archive. The objects loaded from it belong to their loaders; the flag says
    // whether the caller asked them destroyed too.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return _archive == nullptr; }
    bool UnloadedWithObjects() const { return _unloadedWithObjects; }

private:
    struct Archive;
    ZipBundle() = default;
    static std::shared_ptr<ZipBundle> Adopt(std::unique_ptr<Archive> archive, std::string* error);

    std::unique_ptr<Archive> _archive;
    std::vector<ZipAsset> _assets;
    bool _unloadedWithObjects = false;
};

// An open of a bundle that completes on a later frame. `co_await request->Operation();`
class ZipBundleRequest
{
public:
    ZipBundleRequest();

    bool IsDone() const;
    // The bundle once done; null when the open failed (Error says why).
    const std::shared_ptr<ZipBundle>& Bundle() const { return _bundle; }
    const std::string& Error() const { return _error; }
    const std::shared_ptr<Engine::AsyncOperation>& Operation() const { return _operation; }

private:
    friend class ZipBundle;
    friend class ZipBundlePump;

    // Opens and completes.
    void Finish();

    std::optional<std::filesystem::path> _path;
    std::vector<uint8_t> _bytes;
    // The frame (by Time::FrameCount) in which it completes: the next one.
    int64_t _frame = 0;
    std::shared_ptr<ZipBundle> _bundle;
    std::string _error;
    std::shared_ptr<Engine::AsyncOperation> _operation;
};
}  // namespace IO
