/*
 * Draws one sprite as a single textured quad, cut down to a fill amount when the type is Filled.
 * The setters compare with the current value and mark the widget as changed only on a difference,
 * while OnFill computes the geometry. nextSprite is a second way to change the picture: it waits
 * until OnUpdate moves it into mSprite, unless SetSprite2D installs a different sprite first.
 */
#include "platform/widgets/UI2DSprite.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/AssetStore.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UI2DSprite);

// nextSprite is not listed, so a sprite still waiting there is not carried over by a clone.
void UI2DSprite::DescribeFields(FieldList& fields)
{
    UIWidget::DescribeFields(fields);
    fields.Add("mSprite", &UI2DSprite::mSprite);
    fields.Add("mType", &UI2DSprite::mType);
    fields.Add("mFillDirection", &UI2DSprite::mFillDirection);
    fields.Add("mInvert", &UI2DSprite::mInvert);
    fields.Add("mFillAmount", &UI2DSprite::mFillAmount);
}

void UI2DSprite::SetSprite2D(std::shared_ptr<Sprite> sprite)
{
    if (sprite == mSprite)
        return;
    mSprite = std::move(sprite);
    // Otherwise the next OnUpdate would replace the sprite just set with the one that was waiting.
    nextSprite.reset();
    MarkAsChanged();
}

const std::string& UI2DSprite::SpriteName() const
{
    static const std::string empty;
    return mSprite ? mSprite->Name() : empty;
}

void UI2DSprite::SetSpriteName(const std::string& name)
{
    // An empty name clears the sprite without a lookup.
    SetSprite2D(name.empty() ? nullptr : AssetStore::Find<Sprite>(name));
}

void UI2DSprite::SetFillDirection(FillDirection direction)
{
    if (direction != mFillDirection)
    {
        mFillDirection = direction;
        MarkAsChanged();
    }
}

void UI2DSprite::SetInvert(bool invert)
{
    if (invert != mInvert)
    {
        mInvert = invert;
        MarkAsChanged();
    }
}

void UI2DSprite::SetFillAmount(float amount)
{
    // Clamped before the comparison, so setting 1.5 on a full sprite counts as no change.
    amount = MathEx::Clamp01(amount);
    if (!MathEx::Approximately(amount, mFillAmount))
    {
        mFillAmount = amount;
        MarkAsChanged();
    }
}

void UI2DSprite::MakePixelPerfect()
{
    // The base runs first because the sprite's own rounded size then replaces whatever dimensions
    // it chose. Without a sprite the base result stands.
    UIWidget::MakePixelPerfect();
    if (mSprite)
        SetDimensions(MathEx::RoundToInt(mSprite->GetRect().width),
                      MathEx::RoundToInt(mSprite->GetRect().height));
}

// Returns true whenever a sprite was waiting, even if it equals the current one.
bool UI2DSprite::OnUpdate()
{
    if (nextSprite)
    {
        if (nextSprite != mSprite)
            mSprite = nextSprite;
        nextSprite.reset();
        return true;
    }
    return false;
}

void UI2DSprite::OnFill(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
                        std::vector<Engine::Color32>& cols)
{
    auto texture = MainTexture();
    // The size test also keeps the divisions below from dividing by zero.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return;
    const Engine::Rect r = mSprite->GetRect();
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    Engine::Vector4 v = DrawingDimensions();
    // Both vectors hold min x, min y, max x, max y. A sprite at x 64 and 32 wide in a 256 wide
    // texture spans 0.25 to 0.375.
    Engine::Vector4 u(r.XMin() / tw, r.YMin() / th, r.XMax() / tw, r.YMax() / th);
    if (mType == Type::Filled && mFillDirection == FillDirection::Horizontal && mFillAmount < 1)
    {
        // Position and texture coordinates are cut by the same fraction, so the picture is
        // cropped, not squeezed. For a quad from 0 to 200 at 0.25, the plain fill keeps 0 to 50
        // and the inverted one 150 to 200.
        const float a = mFillAmount;
        if (mInvert)
        {
            v.x = v.z - (v.z - v.x) * a;
            u.x = u.z - (u.z - u.x) * a;
        }
        else
        {
            v.z = v.x + (v.z - v.x) * a;
            u.z = u.x + (u.z - u.x) * a;
        }
    }
    else if (mType == Type::Filled && mFillDirection == FillDirection::Vertical && mFillAmount < 1)
    {
        // The same cut on y: the plain fill keeps the min y edge, the inverted one the max y edge.
        const float a = mFillAmount;
        if (mInvert)
        {
            v.y = v.w - (v.w - v.y) * a;
            u.y = u.w - (u.w - u.y) * a;
        }
        else
        {
            v.w = v.y + (v.w - v.y) * a;
            u.w = u.y + (u.w - u.y) * a;
        }
    }
    // A nearly empty fill adds no quad at all, whatever the fill direction.
    if (mType == Type::Filled && mFillAmount < 0.001f)
        return;
    WidgetMath::AddQuad(verts, uvs, cols, v, u, WidgetMath::ToColor32(GetColor()));
}
}  // namespace Toolkit
