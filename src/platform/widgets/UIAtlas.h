#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/Asset.h"
#include "platform/widgets/Material.h"

namespace Toolkit
{
// One sprite of an atlas, in atlas pixels: its rectangle (origin top-left, y down), its
// nine-slice borders, the half size of a fixed centre region and the transparent padding
// trimmed off the image.
struct UISpriteData
{
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t borderLeft = 0;
    int32_t borderRight = 0;
    int32_t borderTop = 0;
    int32_t borderBottom = 0;
    int32_t borderXCenter = 0;
    int32_t borderYCenter = 0;
    int32_t paddingLeft = 0;
    int32_t paddingRight = 0;
    int32_t paddingTop = 0;
    int32_t paddingBottom = 0;

    bool HasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
    bool HasCenterBorder() const { return (borderXCenter | borderYCenter) != 0; }
};

// A texture atlas: named sprite records over one material, with the pixel size and the
// premultiplied-alpha flag of its texture.
class UIAtlas : public Asset
{
public:
    explicit UIAtlas(std::string name = {}) : Asset(std::move(name)) {}

    std::vector<std::shared_ptr<UISpriteData>>& SpriteList() { return _sprites; }
    const std::vector<std::shared_ptr<UISpriteData>>& SpriteList() const { return _sprites; }
    void Add(UISpriteData sprite) { _sprites.push_back(std::make_shared<UISpriteData>(std::move(sprite))); }
    // The first record of that name, or null.
    std::shared_ptr<UISpriteData> GetSprite(std::string_view name) const;

    const std::shared_ptr<Material>& SpriteMaterial() const { return _material; }
    void SetSpriteMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    std::shared_ptr<Texture> GetTexture() const { return _material ? _material->MainTexture() : nullptr; }
    float PixelSize() const { return _pixelSize; }
    void SetPixelSize(float size) { _pixelSize = size; }
    bool PremultipliedAlpha() const { return _premultipliedAlpha; }
    void SetPremultipliedAlpha(bool value) { _premultipliedAlpha = value; }

private:
    std::vector<std::shared_ptr<UISpriteData>> _sprites;
    std::shared_ptr<Material> _material;
    float _pixelSize = 1;
    bool _premultipliedAlpha = false;
};
}  // namespace Toolkit
