/*
 * Opens a zip bundle held in memory and hands out its WAVE entries as audio clips. LoadFromMemory
 * is the way to a usable object; LoadAudioClip then reads an entry's bytes, measures them with
 * WaveLength and remembers the clip in _loaded. Unload uses that list to tell clips still held
 * elsewhere that their data is gone.
 */
#include "content/AssetBundle.h"

#include <cstring>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/io/ZipBundle.h"

namespace
{
// Does no bounds check: the caller guarantees four bytes from `at`. The bytes 10 B1 02 00 give
// 0x0002B110, which is 176400.
uint32_t ReadLE32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return nullptr;
    std::string error;
    std::shared_ptr<IO::ZipBundle> zip = IO::ZipBundle::OpenMemory(bytes, &error);
    if (!zip)
    {
        Engine::Log::Error("AssetBundle: " + error);
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->_bundle = std::move(zip);
    // The names are kept here as a copy, so the list can still be read after the bundle is
    // unloaded.
    bundle->_names = bundle->_bundle->GetAllAssetNames();
    return bundle;
}

Audio::AudioClipPtr AssetBundle::LoadAudioClip(const std::string& name)
{
    if (IsUnloaded() || !_bundle->FindAsset(name))
        return nullptr;
    // The zip bundle checks the entry's size cap and CRC.
    std::optional<std::vector<uint8_t>> data = _bundle->LoadBytes(name);
    if (!data)
        return nullptr;
    auto length = WaveLength(*data);
    if (!length)
        return nullptr;
    // A second call for the same name makes a second clip; nothing looks in _loaded for an earlier
    // one.
    auto clip = std::make_shared<Audio::AudioClip>(name, *length);
    _loaded.push_back(clip);
    return clip;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    if (_bundle)
        _bundle->Unload(unloadAllLoadedObjects);
    // Without the flag the clips stay in _loaded, so a later call with it can still mark them.
    if (unloadAllLoadedObjects)
    {
        for (const auto& clip : _loaded)
            clip->SetAudioDataLoaded(false);
        _loaded.clear();
    }
}

// An object made without LoadFromMemory has no zip bundle and counts as unloaded, which keeps
// LoadAudioClip from following a null pointer.
bool AssetBundle::IsUnloaded() const { return !_bundle || _bundle->IsUnloaded(); }

std::optional<float> AssetBundle::WaveLength(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    size_t at = 12;
    // Walks the chunks after the 12-byte RIFF header; each has a 4-byte name, a 4-byte size and a
    // body. With "fmt " at 12 the body starts at 20, the byte rate is read at 28, and a 16-byte
    // body puts the next chunk at 36. A data size of 352800 at 176400 bytes a second gives 2
    // seconds.
    while (at + 8 <= bytes.size())
    {
        const uint32_t size = ReadLE32(bytes, at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= bytes.size())
            byteRate = ReadLE32(bytes, body + 8);
        else if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            dataSize = size;
        // Chunks are padded to an even size.
        const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
        if (next > bytes.size())
            break;
        at = static_cast<size_t>(next);
    }
    if (byteRate == 0 || !dataSize)
        return std::nullopt;
    return static_cast<float>(static_cast<double>(*dataSize) / byteRate);
}
