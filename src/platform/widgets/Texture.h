#pragma once

#include <cstdint>
#include <string>

#include "platform/widgets/Asset.h"

namespace Toolkit
{
// A texture as a state model: its name and pixel size.
class Texture : public Asset
{
public:
    Texture(std::string name, int32_t width, int32_t height)
        : Asset(std::move(name)), _width(width), _height(height)
    {
    }
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }

private:
    int32_t _width;
    int32_t _height;
};
}  // namespace Toolkit
