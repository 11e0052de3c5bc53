/*
 * Supplies one textured quad to the widget's geometry. The setters skip equal values and otherwise
 * mark the widget changed, so that UIWidget's UpdateGeometry calls OnFill again.
 */
#include "platform/widgets/UITexture.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UITexture);

void UITexture::DescribeFields(FieldList& fields)
{
    UIWidget::DescribeFields(fields);
    fields.Add("mTexture", &UITexture::mTexture);
    fields.Add("mMat", &UITexture::mMat);
    fields.Add("mRect", &UITexture::mRect);
}

// A texture set directly wins over the material's; with neither the result is null.
std::shared_ptr<Texture> UITexture::MainTexture() const
{
    if (mTexture)
        return mTexture;
    return mMat ? mMat->MainTexture() : nullptr;
}

void UITexture::SetMainTexture(std::shared_ptr<Texture> texture)
{
    if (texture == mTexture)
        return;
    mTexture = std::move(texture);
    MarkAsChanged();
}

void UITexture::SetMaterial(std::shared_ptr<Material> material)
{
    if (material == mMat)
        return;
    mMat = std::move(material);
    // Unlike a new texture, a new material also raises the material flag.
    MarkMaterialChanged();
    MarkAsChanged();
}

void UITexture::SetUvRect(Engine::Rect rect)
{
    if (rect == mRect)
        return;
    mRect = rect;
    MarkAsChanged();
}

void UITexture::MakePixelPerfect()
{
    UIWidget::MakePixelPerfect();
    // The size follows the drawn part only: a texture 256 wide with mRect.width 0.5 gives 128.
    // SetDimensions may still adjust it to a kept aspect ratio.
    if (auto texture = MainTexture())
        SetDimensions(MathEx::RoundToInt(texture->Width() * mRect.width),
                      MathEx::RoundToInt(texture->Height() * mRect.height));
}

void UITexture::OnFill(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
                       std::vector<Engine::Color32>& cols)
{
    const Engine::Vector4 v = DrawingDimensions();
    const Engine::Vector4 u(mRect.XMin(), mRect.YMin(), mRect.XMax(), mRect.YMax());
    WidgetMath::AddQuad(verts, uvs, cols, v, u, WidgetMath::ToColor32(GetColor()));
}
}  // namespace Toolkit
