#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace IO
{
class ZipBundle;
}

// A content bundle opened from bytes in memory, as the sound loaders see it: the zip bundle of the
// platform layer, whose audio assets become clips. An audio asset is a RIFF WAVE file; its clip's
// length comes from the header (nothing is decoded).
class AssetBundle
{
public:
    // Null when the bytes are no bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::vector<uint8_t>& bytes);

    const std::vector<std::string>& GetAllAssetNames() const { return _names; }
    // Null when the asset is missing, is no audio, or the bundle has been unloaded.
    Audio::AudioClipPtr LoadAudioClip(const std::string& name);
    // Closes the bundle; with `unloadAllLoadedObjects` the clips loaded from it go too.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const;

    // Seconds of a RIFF WAVE file; nullopt for anything else.
    static std::optional<float> WaveLength(const std::vector<uint8_t>& bytes);

private:
    std::shared_ptr<IO::ZipBundle> _bundle;
    std::vector<std::string> _names;
    std::vector<Audio::AudioClipPtr> _loaded;
};
