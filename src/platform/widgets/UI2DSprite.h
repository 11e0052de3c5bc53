#pragma once

#include <memory>
#include <string>

#include "platform/widgets/Sprite.h"
#include "platform/widgets/UIBasicSprite.h"

namespace Toolkit
{
// A widget that draws one single sprite (not from an atlas). A sprite put in the next-sprite
// slot replaces the current one at the widget's next update.
class UI2DSprite : public UIBasicSprite
{
public:
    static void DescribeFields(FieldList& fields);

    const std::shared_ptr<Sprite>& Sprite2D() const { return mSprite; }
    void SetSprite2D(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> nextSprite;

    std::shared_ptr<Texture> MainTexture() const override
    {
        return mSprite ? mSprite->GetTexture() : nullptr;
    }
    const std::string& SpriteName() const override;
    // Looks the sprite up by name in the asset store.
    void SetSpriteName(const std::string& name) override;
    Type GetType() const override { return mType; }
    FillDirection GetFillDirection() const override { return mFillDirection; }
    void SetFillDirection(FillDirection direction) override;
    bool Invert() const override { return mInvert; }
    void SetInvert(bool invert) override;
    float FillAmount() const override { return mFillAmount; }
    void SetFillAmount(float amount) override;
    void MakePixelPerfect() override;

protected:
    bool OnUpdate() override;
    void OnFill(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
                std::vector<Engine::Color32>& cols) override;

    std::shared_ptr<Sprite> mSprite;
    Type mType = Type::Simple;
    FillDirection mFillDirection = FillDirection::Radial360;
    bool mInvert = false;
    float mFillAmount = 1;
};
}  // namespace Toolkit
