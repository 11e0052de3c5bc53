#pragma once

#include <functional>
#include <optional>
#include <string>

#include "content/AssetsLoader.h"
#include "content/Bundle.h"
#include "platform/audio/AudioClip.h"

// The asset loaders of the content bundles, and what the content manifest knows.
class Bundles
{
public:
    // The extension every bundle-file path carries.
    static constexpr const char* BundleFileExtension = BundleCaching::Bundle::BundleFileExtension;

    static AssetsLoader<Audio::AudioClip>& Sounds();

    // The bundle's address when the content manifest lists it; nullopt otherwise.
    static std::optional<std::string> GetBundleFullPath(const std::string& bundlePath);
    using Manifest = std::function<std::optional<std::string>(const std::string& bundlePath)>;
    static void SetManifest(Manifest manifest);
};
