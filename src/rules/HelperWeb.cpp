#include "rules/HelperWeb.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/CoreBase.h"
#include "app/DateTime.h"
#include "app/URLHelper.h"
#include "app/UtilsHelper.h"
#include "content/BundleCache.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture2D.h"
#include "platform/io/HttpClient.h"
#include "ui/DynamicControl.h"

namespace Helper
{
namespace
{
using TexturePtr = std::shared_ptr<Engine::Texture2D>;

constexpr const char* DynamicFolderName = "_dynamic";
// Pictures that come from the web are never this big; a larger cache file is not read.
constexpr std::uintmax_t MaxCacheFileSize = 64u * 1024u * 1024u;

std::unordered_map<std::string, TexturePtr>& WebTextureCache()
{
    static auto* cache = new std::unordered_map<std::string, TexturePtr>;
    return *cache;
}

STATIC_STATE_RESET(HelperWeb, [] { WebTextureCache().clear(); });

// The control a delivery was made for, if any. The routine keeps only a weak reference, so a
// control that is gone when the picture arrives reads as one that is not created.
struct ControlRef
{
    std::weak_ptr<DynamicControl> control;
    bool given = false;

    explicit ControlRef(const std::shared_ptr<DynamicControl>& c) : control(c), given(c != nullptr) {}
};

void Deliver(const TexturePtr& texture, const TextureProperty& property, const TextureLoaded& done,
             const ControlRef& control)
{
    if (!control.given)
    {
        LoadWebTextureCallback(texture, property, done, nullptr);
        return;
    }
    if (auto alive = control.control.lock())
    {
        LoadWebTextureCallback(texture, property, done, alive);
        return;
    }
    if (done)
        done(texture);
}

// The caching routine's answer to an address that is no URI: the property is cleared whatever
// the control's state, as long as the control still exists.
void DeliverInvalidAddress(const TextureProperty& property, const TextureLoaded& done,
                           const ControlRef& control)
{
    if (property && (!control.given || !control.control.expired()))
        property(nullptr);
    if (done)
        done(nullptr);
}

// Aborts the download when the routine ends early (stopped, or its host destroyed).
class AbortOnExit
{
public:
    explicit AbortOnExit(std::shared_ptr<IO::HttpTransfer>& transfer) : _transfer(transfer) {}
    ~AbortOnExit()
    {
        if (_transfer)
            _transfer->Abort();
    }
    AbortOnExit(const AbortOnExit&) = delete;
    AbortOnExit& operator=(const AbortOnExit&) = delete;

private:
    std::shared_ptr<IO::HttpTransfer>& _transfer;
};

// The picture of a finished download; none for a failed transfer or a body that is no picture.
TexturePtr TakeTexture(std::shared_ptr<IO::HttpTransfer>& transfer)
{
    TexturePtr texture;
    if (transfer->Succeeded())
    {
        auto loaded = std::make_shared<Engine::Texture2D>(2, 2);
        if (loaded->LoadImage(transfer->Body()))
            texture = std::move(loaded);
    }
    transfer.reset();
    return texture;
}

// Exactly 8 x 8 is what the original download facility gave for a body that was no picture.
bool IsPlaceholder(const TexturePtr& texture)
{
    return texture && texture->Width() == 8 && texture->Height() == 8;
}

// The picture cached for `url` at `path`. A file that is no picture is deleted; one stored for
// another address (same hash) is left for the download to replace.
TexturePtr LoadCachedTexture(const std::string& path, const std::string& url)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MaxCacheFileSize)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    {
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    texture->SetName(url);
    std::vector<Engine::ImageText> texts;
    if (!texture->LoadImage(bytes, &texts))
    {
        std::filesystem::remove(path, error);
        return nullptr;
    }
    for (const auto& text : texts)
    {
        if (text.Key == CachedUrlKey)
            return text.Text == url ? texture : nullptr;
    }
    return nullptr;
}

// A failed write deletes what was written.
bool WriteCacheFile(const std::string& file, const std::vector<uint8_t>& bytes)
{
    if (file.empty())
        return false;
    bool written = false;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    if (!written)
    {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    return written;
}

Engine::RoutineHost* SceneRoot()
{
    return CoreBase::Instance();
}

Engine::Routine WebTextureRoutine(std::string url, TextureProperty property, TextureLoaded done,
                                  ControlRef control, bool cacheFile)
{
    co_await Engine::NextFrame();
    if (url.empty())
    {
        Deliver(nullptr, property, done, control);
        co_return;
    }
    auto& cache = WebTextureCache();
    if (auto cached = cache.find(url); cached != cache.end())
    {
        Deliver(cached->second, property, done, control);
        co_return;
    }
    std::optional<std::string> cachePath;
    if (cacheFile)
    {
        cachePath = GetWebResourceCachePath(url);
        if (cachePath)
        {
            if (auto texture = LoadCachedTexture(*cachePath, url))
            {
                PrepareLoadedTexture(*texture);
                cache[url] = texture;
                Deliver(texture, property, done, control);
                co_return;
            }
        }
    }
    const auto absolute = IO::HttpClient::AbsoluteUrl(url);
    if (!absolute)
    {
        Engine::Log::Warning("LoadWebTexture: not a valid address: " + url);
        DeliverInvalidAddress(property, done, control);
        co_return;
    }
    auto transfer = IO::HttpClient::Get(*absolute);
    AbortOnExit abortOnExit(transfer);
    co_await transfer;
    TexturePtr texture = TakeTexture(transfer);
    if (IsPlaceholder(texture))
        texture = nullptr;
    if (texture)
    {
        texture->SetName(url);
        PrepareLoadedTexture(*texture);
        cache[url] = texture;
        if (cachePath)
            WriteCacheFile(*cachePath, texture->EncodeToPNG({{CachedUrlKey, url}}));
    }
    Deliver(texture, property, done, control);
}

Engine::Routine SimpleWebTextureRoutine(std::string url, TextureProperty property, TextureLoaded done,
                                        ControlRef control)
{
    co_await Engine::NextFrame();
    const auto absolute = IO::HttpClient::AbsoluteUrl(url);
    if (!absolute)
    {
        Engine::Log::Warning("LoadWebTextureSimpleRoutine: not a valid address: " + url);
        Deliver(nullptr, property, done, control);
        co_return;
    }
    auto transfer = IO::HttpClient::Get(*absolute);
    AbortOnExit abortOnExit(transfer);
    co_await transfer;
    TexturePtr texture = TakeTexture(transfer);
    if (texture)
        texture->SetName(url);
    if (IsPlaceholder(texture))
        texture = nullptr;
    Deliver(texture, property, done, control);
}

Engine::Routine WebTextRoutine(std::string url, TextLoaded done)
{
    const auto absolute = IO::HttpClient::AbsoluteUrl(
        URLHelper::AppendParameter(url, "hash", std::to_string(DateTime::UtcNow().Ticks())));
    if (!absolute)
    {
        if (done)
            done(std::nullopt);
        co_return;
    }
    auto transfer = IO::HttpClient::Get(*absolute);
    AbortOnExit abortOnExit(transfer);
    co_await transfer;
    std::optional<std::string> text;
    if (transfer->Succeeded())
        text = transfer->Text();
    transfer.reset();
    if (done)
        done(text);
}

// A picture among the packaged resources, named with or without its extension.
TexturePtr LoadPackagedTexture(const std::string& path)
{
    for (const std::string_view extension : {"", ".png", ".jpg"})
    {
        auto bytes = Engine::Resources::LoadBytes(path + std::string(extension));
        if (!bytes)
            continue;
        auto texture = std::make_shared<Engine::Texture2D>(2, 2);
        if (!texture->LoadImage(*bytes))
            return nullptr;
        texture->SetName(path);
        return texture;
    }
    return nullptr;
}
}  // namespace

Engine::RoutineHandle LoadWebTexture(const std::string& url, TextureProperty property, TextureLoaded done,
                                     const std::shared_ptr<DynamicControl>& control, bool cacheFile)
{
    auto* root = SceneRoot();
    if (!root)
    {
        Engine::Log::Error("LoadWebTexture: there is no scene root to load on");
        return {};
    }
    return root->StartRoutine(
        WebTextureRoutine(url, std::move(property), std::move(done), ControlRef(control), cacheFile));
}

void LoadWebImage(const std::string& url, const TextureProperty& property)
{
    if (url.find("http") == std::string::npos)
    {
        auto texture = LoadPackagedTexture(url);
        if (property)
            property(texture);
        return;
    }
    LoadWebTexture(url, property, nullptr, nullptr, false);
}

Engine::Routine LoadWebTextureSimpleRoutine(const std::string& url, TextureProperty property,
                                            TextureLoaded done,
                                            const std::shared_ptr<DynamicControl>& control)
{
    return SimpleWebTextureRoutine(url, std::move(property), std::move(done), ControlRef(control));
}

Engine::RoutineHandle LoadWebText(const std::string& url, TextLoaded done)
{
    auto* root = SceneRoot();
    if (!root)
    {
        Engine::Log::Error("LoadWebText: there is no scene root to load on");
        return {};
    }
    return root->StartRoutine(WebTextRoutine(url, std::move(done)));
}

void StopLoadWebText(Engine::RoutineHandle routine)
{
    if (auto* root = SceneRoot())
        root->StopRoutine(routine);
}

void LoadWebTextureCallback(const std::shared_ptr<Engine::Texture2D>& texture,
                            const TextureProperty& property, const TextureLoaded& done,
                            const std::shared_ptr<DynamicControl>& control)
{
    if (property && (!control || (control->IsCreated() && !control->IsPanelCleaning())))
        property(texture);
    if (done)
        done(texture);
}

void PrepareLoadedTexture(Engine::Texture2D& texture)
{
    texture.SetWrapMode(Engine::TextureWrapMode::Clamp);
}

std::string GetDynamicFolder()
{
    const std::string& root = BundleCaching::BundleCache::CacheDir();
    if (root.empty())
        return {};
    return (std::filesystem::path(root) / DynamicFolderName).string();
}

std::optional<std::string> GetWebResourceCachePath(const std::string& url)
{
    if (url.empty())
        return std::nullopt;
    const std::string folder = GetDynamicFolder();
    if (folder.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    // The name is a number, so whatever the address holds, the file stays in the folder.
    return (std::filesystem::path(folder) / std::to_string(Utils::Helper::GetDeterministicHashCode(url)))
        .string();
}

bool CacheWebResource(const std::string& url, const std::vector<uint8_t>& bytes)
{
    const auto path = GetWebResourceCachePath(url);
    return path && WriteCacheFile(*path, bytes);
}

void ClearWebTextureCache()
{
    WebTextureCache().clear();
}
}  // namespace Helper
