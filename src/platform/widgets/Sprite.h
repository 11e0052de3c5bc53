#pragma once

#include <memory>
#include <string>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/Asset.h"
#include "platform/widgets/Texture.h"

namespace Toolkit
{
// A single sprite (not in an atlas): a rectangle of a texture in pixels, with its borders
// (left, bottom, right, top).
class Sprite : public Asset
{
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Engine::Rect rect, Engine::Vector4 border = {})
        : Asset(std::move(name)), _texture(std::move(texture)), _rect(rect), _border(border)
    {
    }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    const Engine::Rect& GetRect() const { return _rect; }
    const Engine::Vector4& Border() const { return _border; }

private:
    std::shared_ptr<Texture> _texture;
    Engine::Rect _rect;
    Engine::Vector4 _border;
};
}  // namespace Toolkit
