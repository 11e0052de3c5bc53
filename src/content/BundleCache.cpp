#include "content/BundleCache.h"

#include <utility>

#include "platform/core/StaticState.h"

namespace BundleCaching
{
namespace
{
std::string& Folder()
{
    static std::string* folder = new std::string;
    return *folder;
}

STATIC_STATE_RESET(BundleCache, [] { Folder().clear(); });
}  // namespace

const std::string& BundleCache::CacheDir()
{
    return Folder();
}

void BundleCache::SetCacheDir(std::string folder)
{
    Folder() = std::move(folder);
}
}  // namespace BundleCaching
