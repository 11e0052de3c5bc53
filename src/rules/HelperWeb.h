#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handlers.h"
#include "platform/engine/RoutineHost.h"

class DynamicControl;

namespace Engine
{
class Texture2D;
}

// Pictures and texts from web addresses, loaded by routines on the scene root. Pictures are kept
// in memory by address for the run and, when asked, in the folder "_dynamic" of the bundle cache
// as PNG files named by the address's hash; each file also carries the address it was stored for,
// so two addresses with the same hash never show each other's picture. Texts are fetched with a
// fresh "hash" parameter so that no cache answers them. Failures deliver none. Main thread only.
namespace Helper
{
// Where a loaded picture goes: the bindable texture property of a control. Empty: none.
using TextureProperty = std::function<void(const std::shared_ptr<Engine::Texture2D>&)>;
using TextureLoaded = ParameterHandler<const std::shared_ptr<Engine::Texture2D>&>;
using TextLoaded = ParameterHandler<const std::optional<std::string>&>;

// The key of the PNG text chunk that holds the address a cached picture was stored for.
inline constexpr const char* CachedUrlKey = "URL";

// Starts the caching picture routine on the scene root: one frame later the memory cache, then
// (with cacheFile) the disk cache, then a download. An empty handle, and nothing delivered, when
// there is no scene root.
Engine::RoutineHandle LoadWebTexture(const std::string& url, TextureProperty property, TextureLoaded done,
                                     const std::shared_ptr<DynamicControl>& control, bool cacheFile);
// An address without "http" in it names a packaged picture, set into the property at once (none
// when there is no such picture); any other goes to LoadWebTexture without callback, control or
// disk cache.
void LoadWebImage(const std::string& url, const TextureProperty& property);
// The picture routine without any cache, for the caller to start.
Engine::Routine LoadWebTextureSimpleRoutine(const std::string& url, TextureProperty property,
                                            TextureLoaded done,
                                            const std::shared_ptr<DynamicControl>& control);
// Starts the text routine on the scene root; it makes its request inside this call. The callback
// gets the body of a successful answer, else none.
Engine::RoutineHandle LoadWebText(const std::string& url, TextLoaded done);
// Stops a text routine: its callback is not called.
void StopLoadWebText(Engine::RoutineHandle routine);

// Hands a result over: the property gets it when there is a property and either no control or a
// created control whose panel is not being cleaned; then the callback, when there is one, gets it
// whatever the control's state.
void LoadWebTextureCallback(const std::shared_ptr<Engine::Texture2D>& texture,
                            const TextureProperty& property, const TextureLoaded& done,
                            const std::shared_ptr<DynamicControl>& control);
// Clamps the texture's wrap mode.
void PrepareLoadedTexture(Engine::Texture2D& texture);

// The bundle cache folder joined with "_dynamic"; empty while the bundle cache has no folder.
std::string GetDynamicFolder();
// The cache file of the address (the folder joined with the decimal text of its 32-bit hash),
// creating the folder when it is missing. None for an empty address, no folder, or a folder that
// cannot be made.
std::optional<std::string> GetWebResourceCachePath(const std::string& url);
// Writes the bytes to the address's cache file; a failed write deletes what was written.
bool CacheWebResource(const std::string& url, const std::vector<uint8_t>& bytes);

// Empties the memory cache of pictures.
void ClearWebTextureCache();
}  // namespace Helper
