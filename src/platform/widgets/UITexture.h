#pragma once

#include <memory>

#include "platform/engine/Rect.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
// A widget that draws one texture (or a material's) over its rectangle through `mRect`, the
// texture coordinates (x, y, width, height) of the drawn part: one quad.
class UITexture : public UIWidget
{
public:
    static void DescribeFields(FieldList& fields);

    std::shared_ptr<Texture> MainTexture() const override;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Material> GetMaterial() const override { return mMat; }
    void SetMaterial(std::shared_ptr<Material> material);
    Engine::Rect UvRect() const { return mRect; }
    void SetUvRect(Engine::Rect rect);
    void MakePixelPerfect() override;

protected:
    void OnFill(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
                std::vector<Engine::Color32>& cols) override;

    std::shared_ptr<Texture> mTexture;
    std::shared_ptr<Material> mMat;
    Engine::Rect mRect{0, 0, 1, 1};
};

// The name the game's components use for the texture widget.
using TextureWidget = UITexture;
}  // namespace Toolkit
