#pragma once

#include <string>

namespace BundleCaching
{
// The on-disk cache of content bundles. For now only its folder, which the web image cache
// lives in; the content subsystem completes it.
class BundleCache
{
public:
    // The absolute path of the cache folder, or empty when no folder could be made (or none was
    // set up yet).
    static const std::string& CacheDir();
    static void SetCacheDir(std::string folder);
};
}  // namespace BundleCaching
