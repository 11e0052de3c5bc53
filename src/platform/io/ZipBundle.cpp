#include "platform/io/ZipBundle.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <system_error>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace IO
{
namespace
{
std::atomic<uint64_t> maxEntrySize{ZipBundle::DefaultMaxEntrySize};

constexpr const char* StreamingComment = "streaming";
constexpr std::size_t ChunkSize = 64 * 1024;

std::string ZipErrorText(zip_error_t* error)
{
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown zip error";
}

std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The entry's stated uncompressed size, or the reason it is not read.
bool CheckedSize(const zip_stat_t& stat, uint64_t& size, std::string& error)
{
    const std::string name = stat.name ? stat.name : "?";
    if (!(stat.valid & ZIP_STAT_SIZE))
    {
        error = "Entry '" + name + "' has no stated size";
        return false;
    }
    const uint64_t cap = maxEntrySize.load();
    if (stat.size > cap)
    {
        error = "Entry '" + name + "' of " + std::to_string(stat.size) + " bytes is over the limit of " +
                std::to_string(cap) + " bytes";
        return false;
    }
    size = stat.size;
    return true;
}

// Reads the entry to its end: into `target` (already sized to the stated size) or, without one,
// through a small buffer. libzip checks the CRC when the read reaches the end, so the read goes
// on until it reports the end; more bytes than stated fail too.
bool ReadEntry(zip_t* zip, zip_uint64_t index, const zip_stat_t& stat, uint8_t* target, std::string& error)
{
    const std::string name = stat.name ? stat.name : "?";
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file)
    {
        error = "Entry '" + name + "' cannot be opened: " + ZipErrorText(zip_get_error(zip));
        return false;
    }
    std::array<uint8_t, ChunkSize> scratch{};
    uint64_t total = 0;
    bool ok = true;
    for (;;)
    {
        uint8_t* into = scratch.data();
        uint64_t room = scratch.size();
        if (target && total < stat.size)
        {
            into = target + total;
            room = std::min<uint64_t>(stat.size - total, ChunkSize);
        }
        const zip_int64_t read = zip_fread(file, into, room);
        if (read < 0)
        {
            error = "Entry '" + name + "' is damaged: " + ZipErrorText(zip_file_get_error(file));
            ok = false;
            break;
        }
        if (read == 0)
            break;
        total += static_cast<uint64_t>(read);
        if (total > stat.size)
        {
            error = "Entry '" + name + "' holds more than its stated " + std::to_string(stat.size) + " bytes";
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    if (ok && total != stat.size)
    {
        error = "Entry '" + name + "' ends after " + std::to_string(total) + " of " +
                std::to_string(stat.size) + " bytes";
        ok = false;
    }
    return ok;
}

bool VerifyArchive(zip_t* zip, std::string& error)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
        {
            error = "Entry " + std::to_string(i) + " cannot be read: " + ZipErrorText(zip_get_error(zip));
            return false;
        }
        uint64_t size = 0;
        if (!CheckedSize(stat, size, error))
            return false;
        if (!ReadEntry(zip, static_cast<zip_uint64_t>(i), stat, nullptr, error))
            return false;
    }
    return true;
}

zip_t* OpenFileArchive(const std::filesystem::path& path, int flags, std::string& error)
{
    std::error_code sizeError;
    if (std::filesystem::file_size(path, sizeError) == 0 && !sizeError)
    {
        // libzip takes an empty file for an empty archive; no bundle is empty.
        error = "Cannot open bundle '" + path.string() + "': the file is empty";
        return nullptr;
    }
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), flags, &code);
    if (!zip)
        error = "Cannot open bundle '" + path.string() + "': " + ZipErrorText(code);
    return zip;
}

zip_t* OpenMemoryArchive(const std::vector<uint8_t>& bytes, int flags, std::string& error)
{
    if (bytes.empty())
    {
        error = "Cannot open bundle from memory: no bytes";
        return nullptr;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    zip_t* zip = source ? zip_open_from_source(source, flags, &zipError) : nullptr;
    if (!zip)
    {
        error = "Cannot open bundle from memory: " + ZipErrorText(&zipError);
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&zipError);
    return zip;
}
}  // namespace

class ZipBundlePump final : public Engine::Component
{
public:
    static void Add(std::shared_ptr<ZipBundleRequest> request);

protected:
    void Update() override;
};

namespace
{
struct PumpState
{
    Engine::Ref<ZipBundlePump> pump;
    std::vector<std::shared_ptr<ZipBundleRequest>> pending;
};

PumpState& Pump()
{
    static PumpState* state = new PumpState;
    return *state;
}

STATIC_STATE_RESET(ZipBundle,
                   []
                   {
                       maxEntrySize.store(ZipBundle::DefaultMaxEntrySize);
                       Pump().pending.clear();
                       Pump().pump = nullptr;
                   });
}  // namespace

void ZipBundlePump::Add(std::shared_ptr<ZipBundleRequest> request)
{
    auto& state = Pump();
    if (!state.pump)
    {
        if (auto* object = Engine::SceneObject::Create("ZipBundleLoads"))
            state.pump = object->AddComponent<ZipBundlePump>();
    }
    state.pending.push_back(std::move(request));
}

void ZipBundlePump::Update()
{
    auto& state = Pump();
    const int64_t frame = Engine::Time::FrameCount();
    std::vector<std::shared_ptr<ZipBundleRequest>> due;
    std::erase_if(state.pending,
                  [&](const std::shared_ptr<ZipBundleRequest>& request)
                  {
                      if (request->_frame > frame)
                          return false;
                      due.push_back(request);
                      return true;
                  });
    for (const auto& request : due)
        request->Finish();
}

struct ZipBundle::Archive
{
    zip_t* zip = nullptr;
    // The archive reads from these when it was opened from memory.
    std::vector<uint8_t> bytes;

    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

const char* ZipAssetKindName(ZipAssetKind kind)
{
    switch (kind)
    {
        case ZipAssetKind::Text:
            return "Text";
        case ZipAssetKind::Texture:
            return "Texture";
        case ZipAssetKind::Audio:
            return "Audio";
        case ZipAssetKind::Template:
            return "Template";
        case ZipAssetKind::Binary:
            return "Binary";
    }
    return "Binary";
}

ZipAssetKind ZipAssetKindOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return ZipAssetKind::Binary;
    static const std::vector<std::pair<const char*, ZipAssetKind>> table = {
        {".txt", ZipAssetKind::Text},    {".json", ZipAssetKind::Text},
        {".bytes", ZipAssetKind::Text},  {".xml", ZipAssetKind::Text},
        {".csv", ZipAssetKind::Text},    {".html", ZipAssetKind::Text},
        {".htm", ZipAssetKind::Text},    {".yaml", ZipAssetKind::Text},
        {".fnt", ZipAssetKind::Text},    {".png", ZipAssetKind::Texture},
        {".jpg", ZipAssetKind::Texture}, {".jpeg", ZipAssetKind::Texture},
        {".wav", ZipAssetKind::Audio},   {".ogg", ZipAssetKind::Audio},
        {".mp3", ZipAssetKind::Audio},   {".prefab", ZipAssetKind::Template},
    };
    const std::string extension = Lower(name.substr(dot));
    for (const auto& [text, kind] : table)
    {
        if (extension == text)
            return kind;
    }
    return ZipAssetKind::Binary;
}

ZipBundle::~ZipBundle() = default;

std::shared_ptr<ZipBundle> ZipBundle::Adopt(std::unique_ptr<Archive> archive, std::string* error)
{
    std::shared_ptr<ZipBundle> bundle(new ZipBundle);
    const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        zip_stat_t stat;
        if (zip_stat_index(archive->zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !stat.name)
        {
            if (error)
                *error = "Entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        ZipAsset asset;
        asset.Name = stat.name;
        if (asset.Name.empty() || asset.Name.back() == '/')
            continue;
        asset.Kind = ZipAssetKindOf(asset.Name);
        asset.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        zip_uint32_t length = 0;
        const char* comment = zip_file_get_comment(archive->zip, static_cast<zip_uint64_t>(i), &length, 0);
        asset.Streaming =
            asset.Kind == ZipAssetKind::Audio && comment && std::string(comment, length) == StreamingComment;
        bundle->_assets.push_back(std::move(asset));
    }
    bundle->_archive = std::move(archive);
    return bundle;
}

std::shared_ptr<ZipBundle> ZipBundle::OpenFile(const std::filesystem::path& path, std::string* error)
{
    std::string reason;
    auto archive = std::make_unique<Archive>();
    archive->zip = OpenFileArchive(path, ZIP_RDONLY, reason);
    if (!archive->zip)
    {
        if (error)
            *error = reason;
        return nullptr;
    }
    return Adopt(std::move(archive), error);
}

std::shared_ptr<ZipBundle> ZipBundle::OpenMemory(std::vector<uint8_t> bytes, std::string* error)
{
    std::string reason;
    auto archive = std::make_unique<Archive>();
    archive->bytes = std::move(bytes);
    archive->zip = OpenMemoryArchive(archive->bytes, ZIP_RDONLY, reason);
    if (!archive->zip)
    {
        if (error)
            *error = reason;
        return nullptr;
    }
    return Adopt(std::move(archive), error);
}

std::shared_ptr<ZipBundleRequest> ZipBundle::LoadFromFileAsync(std::filesystem::path path)
{
    auto request = std::make_shared<ZipBundleRequest>();
    request->_path = std::move(path);
    ZipBundlePump::Add(request);
    return request;
}

std::shared_ptr<ZipBundleRequest> ZipBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes)
{
    auto request = std::make_shared<ZipBundleRequest>();
    request->_bytes = std::move(bytes);
    ZipBundlePump::Add(request);
    return request;
}

bool ZipBundle::Verify(const std::filesystem::path& path, std::string& error)
{
    zip_t* zip = OpenFileArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!zip)
        return false;
    const bool ok = VerifyArchive(zip, error);
    zip_discard(zip);
    return ok;
}

bool ZipBundle::VerifyMemory(const std::vector<uint8_t>& bytes, std::string& error)
{
    zip_t* zip = OpenMemoryArchive(bytes, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!zip)
        return false;
    const bool ok = VerifyArchive(zip, error);
    zip_discard(zip);
    return ok;
}

uint64_t ZipBundle::MaxEntrySize()
{
    return maxEntrySize.load();
}

void ZipBundle::SetMaxEntrySize(uint64_t bytes)
{
    maxEntrySize.store(bytes);
}

std::vector<std::string> ZipBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(_assets.size());
    for (const auto& asset : _assets)
        names.push_back(asset.Name);
    return names;
}

const ZipAsset* ZipBundle::FindAsset(const std::string& name) const
{
    for (const auto& asset : _assets)
    {
        if (asset.Name == name)
            return &asset;
    }
    return nullptr;
}

std::optional<std::vector<uint8_t>> ZipBundle::LoadBytes(const std::string& name, std::string* error)
{
    std::string reason;
    std::optional<std::vector<uint8_t>> result;
    if (!_archive)
    {
        reason = "Bundle is unloaded";
    }
    else
    {
        const zip_int64_t index = zip_name_locate(_archive->zip, name.c_str(), 0);
        zip_stat_t stat;
        uint64_t size = 0;
        if (index < 0 || zip_stat_index(_archive->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        {
            reason = "No asset '" + name + "'";
        }
        else if (CheckedSize(stat, size, reason))
        {
            std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
            if (ReadEntry(_archive->zip, static_cast<zip_uint64_t>(index), stat, bytes.data(), reason))
                result = std::move(bytes);
        }
    }
    if (!result)
    {
        Engine::Log::Error("Bundle asset not loaded: " + reason);
        if (error)
            *error = reason;
    }
    return result;
}

std::optional<std::vector<uint8_t>> ZipBundle::LoadFirstOfKind(ZipAssetKind kind, std::string* name)
{
    for (const auto& asset : _assets)
    {
        if (asset.Kind != kind)
            continue;
        if (name)
            *name = asset.Name;
        return LoadBytes(asset.Name);
    }
    return std::nullopt;
}

void ZipBundle::Unload(bool unloadAllLoadedObjects)
{
    _archive.reset();
    _unloadedWithObjects = unloadAllLoadedObjects;
}

ZipBundleRequest::ZipBundleRequest()
    : _frame(Engine::Time::FrameCount() +
             (Engine::FrameLoop::CurrentPhase() == Engine::FrameLoop::Phase::None ? 0 : 1)),
      _operation(std::make_shared<Engine::AsyncOperation>())
{
}

bool ZipBundleRequest::IsDone() const
{
    return _operation->IsDone();
}

void ZipBundleRequest::Finish()
{
    if (_operation->IsDone())
        return;
    if (_path)
        _bundle = ZipBundle::OpenFile(*_path, &_error);
    else
        _bundle = ZipBundle::OpenMemory(std::move(_bytes), &_error);
    _bytes.clear();
    if (!_bundle && _error.empty())
        _error = "Not a bundle";
    _operation->Complete();
}
}  // namespace IO
