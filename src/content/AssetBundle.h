#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// A content bundle opened from bytes in memory: a zip archive whose entries are its assets. An
// audio asset is a RIFF WAVE file; its clip's length comes from the header (nothing is decoded).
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
    bool IsUnloaded() const { return _unloaded; }

    // Seconds of a RIFF WAVE file; nullopt for anything else.
    static std::optional<float> WaveLength(const std::vector<uint8_t>& bytes);

private:
    std::vector<std::string> _names;
    std::vector<std::vector<uint8_t>> _data;
    std::vector<Audio::AudioClipPtr> _loaded;
    bool _unloaded = false;
};
