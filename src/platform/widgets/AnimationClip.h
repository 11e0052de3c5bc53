#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/Asset.h"

namespace Toolkit
{
// An animation clip as a state model: a name, a length in seconds and how it wraps.
class AnimationClip : public Asset
{
public:
    enum class WrapMode : int32_t
    {
        Default = 0,
        Once = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8,
    };

    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : Asset(std::move(name)), _length(length), _wrap(wrap)
    {
    }
    float Length() const { return _length; }
    WrapMode Wrap() const { return _wrap; }

private:
    float _length;
    WrapMode _wrap;
};
}  // namespace Toolkit
