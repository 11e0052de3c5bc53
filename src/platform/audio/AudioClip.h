#pragma once

#include <memory>
#include <string>

namespace Audio
{
// A loaded sound: its name and length. State only: there are no samples. A streamed clip's audio
// data may not be loaded yet.
class AudioClip
{
public:
    AudioClip(std::string name, float length, bool audioDataLoaded = true)
        : _name(std::move(name)), _length(length > 0.f ? length : 0.f), _audioDataLoaded(audioDataLoaded)
    {
    }

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _length; }
    bool AudioDataLoaded() const { return _audioDataLoaded; }
    void SetAudioDataLoaded(bool loaded) { _audioDataLoaded = loaded; }

private:
    std::string _name;
    float _length;
    bool _audioDataLoaded;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
}  // namespace Audio
