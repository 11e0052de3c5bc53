/*
 * Holds one sound loader and one manifest lookup in a shared state built on first use; a reset
 * replaces both together, so a reference from Sounds() must not be kept across it.
 */
#include "content/Bundles.h"

#include <memory>
#include <utility>

#include "platform/core/StaticState.h"

namespace
{
struct State
{
    AssetsLoader<Audio::AudioClip> sounds;
    Bundles::Manifest manifest;
};

std::unique_ptr<State>& Current()
{
    static std::unique_ptr<State> state = std::make_unique<State>();
    return state;
}

STATIC_STATE_RESET(Bundles, [] { Current() = std::make_unique<State>(); });
}  // namespace

AssetsLoader<Audio::AudioClip>& Bundles::Sounds()
{
    return Current()->sounds;
}

std::optional<std::string> Bundles::GetBundleFullPath(const std::string& bundlePath)
{
    const auto& manifest = Current()->manifest;
    // Calling an empty std::function throws, hence the test.
    return manifest ? manifest(bundlePath) : std::nullopt;
}

void Bundles::SetManifest(Manifest manifest)
{
    Current()->manifest = std::move(manifest);
}
