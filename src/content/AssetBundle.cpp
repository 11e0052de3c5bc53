#include "content/AssetBundle.h"

#include <zip.h>

#include <cstring>
#include <optional>

#include "platform/engine/Log.h"

namespace
{
// Entries bigger than this are refused: a bundle from outside must not make us allocate without
// bound.
constexpr zip_uint64_t MaxEntrySize = 256u * 1024u * 1024u;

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
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
    {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive)
    {
        zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && bundle; ++i)
    {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !stat.name)
            continue;
        const std::string name = stat.name;
        if (name.empty() || name.back() == '/')
            continue;
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > MaxEntrySize)
        {
            Engine::Log::Error("AssetBundle: entry too large or of unknown size: " + name);
            bundle.reset();
            break;
        }
        std::vector<uint8_t> data(static_cast<size_t>(stat.size));
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t read = file ? zip_fread(file, data.data(), data.size()) : -1;
        if (file)
            zip_fclose(file);
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        {
            Engine::Log::Error("AssetBundle: cannot read entry " + name);
            bundle.reset();
            break;
        }
        bundle->_names.push_back(name);
        bundle->_data.push_back(std::move(data));
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return bundle;
}

Audio::AudioClipPtr AssetBundle::LoadAudioClip(const std::string& name)
{
    if (_unloaded)
        return nullptr;
    for (size_t i = 0; i < _names.size(); ++i)
    {
        if (_names[i] != name)
            continue;
        auto length = WaveLength(_data[i]);
        if (!length)
            return nullptr;
        auto clip = std::make_shared<Audio::AudioClip>(name, *length);
        _loaded.push_back(clip);
        return clip;
    }
    return nullptr;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    _unloaded = true;
    _data.clear();
    if (unloadAllLoadedObjects)
    {
        for (const auto& clip : _loaded)
            clip->SetAudioDataLoaded(false);
        _loaded.clear();
    }
}

std::optional<float> AssetBundle::WaveLength(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    size_t at = 12;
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
