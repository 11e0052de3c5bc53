/*
 * Builds the vertices, texture coordinates and colours of an atlas sprite in several drawing
 * modes. The setters record a change and drop cached data, and the sprite record is looked up
 * again by name when it is next needed. OnFill ties the drawing together: it makes sure there is a
 * texture and a record, turns the record's pixel rectangles into UV rectangles, settles the side
 * types, and runs the fill function chosen by the type. The fills share static scratch arrays of
 * grid lines or corners, so their contents count only within one fill.
 */
#include "ui/widgets/UISprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/MathEx.h"
#include "platform/engine/Log.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

TOOLKIT_COMPONENT(UISprite);

// Scratch space shared by all sprites, so two fills must not run at the same time. The grid fills
// store line positions here, x and y independent of each other: four per axis for a three by three
// grid, six for a five by five one. FilledFill stores the four corners of a quad instead.
std::array<Engine::Vector2, 6> UISprite::mTempPos;
std::array<Engine::Vector2, 6> UISprite::mTempUVs;

namespace
{
using Pivot = Toolkit::UIWidget::Pivot;

bool IsLeftPivot(Pivot p)
{
    return p == Pivot::TopLeft || p == Pivot::Left || p == Pivot::BottomLeft;
}
bool IsRightPivot(Pivot p)
{
    return p == Pivot::TopRight || p == Pivot::Right || p == Pivot::BottomRight;
}
bool IsHCenterPivot(Pivot p)
{
    return p == Pivot::Top || p == Pivot::Center || p == Pivot::Bottom;
}
bool IsTopPivot(Pivot p)
{
    return p == Pivot::TopLeft || p == Pivot::Top || p == Pivot::TopRight;
}
bool FlipsX(Toolkit::UIBasicSprite::Flip f)
{
    return f == Toolkit::UIBasicSprite::Flip::Horizontally || f == Toolkit::UIBasicSprite::Flip::Both;
}
bool FlipsY(Toolkit::UIBasicSprite::Flip f)
{
    return f == Toolkit::UIBasicSprite::Flip::Vertically || f == Toolkit::UIBasicSprite::Flip::Both;
}
float Round(float v)
{
    return static_cast<float>(MathEx::Round(static_cast<double>(v)));
}
// The clamp keeps the result between a and b, so a radial cut cannot push a corner outside its
// quad.
float Lerp01(float a, float b, float t)
{
    return a + (b - a) * MathEx::Clamp01(t);
}
float XMin(const Engine::Rect& r)
{
    return r.x;
}
float XMax(const Engine::Rect& r)
{
    return r.x + r.width;
}
float YMin(const Engine::Rect& r)
{
    return r.y;
}
float YMax(const Engine::Rect& r)
{
    return r.y + r.height;
}
}  // namespace

UISprite::~UISprite() = default;

void UISprite::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIWidget::DescribeFields(fields);
    fields.Add("mAtlas", &UISprite::mAtlas);
    fields.Add("mSpriteName", &UISprite::mSpriteName);
    fields.Add("mType", &UISprite::mType);
    fields.Add("mFillDirection", &UISprite::mFillDirection);
    fields.Add("mFillAmount", &UISprite::mFillAmount);
    fields.Add("mInvert", &UISprite::mInvert);
    fields.Add("mFlip", &UISprite::mFlip);
    fields.Add("mPixelPerfect", &UISprite::mPixelPerfect);
    fields.Add("mFixedCenter", &UISprite::mFixedCenter);
    fields.Add("mIgnoreVerticalBorders", &UISprite::mIgnoreVerticalBorders);
    fields.Add("mFillCenter", &UISprite::mFillCenter);
    fields.Add("mTilePivot", &UISprite::mTilePivot);
    fields.Add("mTileTextureCentering", &UISprite::mTileTextureCentering);
    fields.Add("mProgressLikeAdvancedFill", &UISprite::mProgressLikeAdvancedFill);
    fields.Add("centerType", &UISprite::centerType);
    fields.Add("leftType", &UISprite::leftType);
    fields.Add("rightType", &UISprite::rightType);
    fields.Add("bottomType", &UISprite::bottomType);
    fields.Add("topType", &UISprite::topType);
    fields.Add("mShader", &UISprite::mShader);
}

// Properties

void UISprite::SetType(Type type)
{
    if (type == mType)
        return;
    mType = type;
    MarkAsChanged();
}

void UISprite::SetFlip(Flip flip)
{
    if (flip == mFlip)
        return;
    mFlip = flip;
    MarkAsChanged();
}

// The centre has no flag of its own at run time; it is hidden through centerType. Switching it off
// and on again therefore gives Sliced, even if the centre was tiled before.
void UISprite::SetFillCenter(bool fill)
{
    if (fill == FillCenter())
        return;
    centerType = fill ? AdvancedType::Sliced : AdvancedType::Invisible;
    MarkAsChanged();
}

void UISprite::SetFillDirection(FillDirection direction)
{
    if (direction == mFillDirection)
        return;
    mFillDirection = direction;
    // The flag makes OnUpdate drop the cached record, so the next fill looks it up again.
    mChanged = true;
}

void UISprite::SetInvert(bool invert)
{
    if (invert == mInvert)
        return;
    mInvert = invert;
    mChanged = true;
}

void UISprite::SetFillAmount(float amount)
{
    // Amounts outside 0..1 are limited before the comparison, so setting 1.2 on a sprite that is
    // already full counts as no change.
    const float clamped = MathEx::Clamp01(amount);
    if (MathEx::Approximately(clamped, mFillAmount))
        return;
    mFillAmount = clamped;
    mChanged = true;
}

void UISprite::SetAtlas(std::shared_ptr<Toolkit::UIAtlas> atlas)
{
    if (atlas == mAtlas)
        return;
    // A minimum size of -1 means not computed yet. Both depend on the atlas through its pixel size
    // and the record's borders, so they are dropped here.
    mMinWidth = mMinHeight = -1;
    // The widget leaves its panel while mAtlas still holds the old atlas, since GetMaterial and
    // MainTexture answer from that member.
    RemoveFromPanel();
    mAtlas = std::move(atlas);
    mSpriteSet = false;
    mSprite.reset();
    // A sprite without a name takes the first one of the new atlas; a sprite with a name keeps it
    // and looks for it in the new atlas.
    if (mSpriteName.empty() && mAtlas && !mAtlas->SpriteList().empty())
    {
        SetAtlasSprite(mAtlas->SpriteList().front());
        if (mSprite)
            mSpriteName = mSprite->name;
    }
    if (!mSpriteName.empty())
    {
        // SetSpriteName returns early on an equal name, so the member is cleared first to force
        // the reset of the cached record. The name has to be copied before that, because the
        // parameter is a reference and would otherwise refer to the emptied member.
        const std::string name = mSpriteName;
        mSpriteName.clear();
        SetSpriteName(name);
        MarkAsChanged();
    }
    // A material owned by this sprite still points at the old atlas texture and has to be moved to
    // the new one.
    if (mMaterial)
        mMaterial->SetMainTexture(MainTexture());
}

void UISprite::SetSpriteName(const std::string& name)
{
    if (name.empty())
    {
        if (mSpriteName.empty())
            return;
        mSpriteName.clear();
    }
    else
    {
        if (mSpriteName == name)
            return;
        mSpriteName = name;
        mMinWidth = mMinHeight = -1;
    }
    // Only the name is stored here. With mSpriteSet false, GetAtlasSprite discards any cached
    // record and searches the atlas by the new name.
    mSprite.reset();
    mChanged = true;
    mSpriteSet = false;
}

std::shared_ptr<Toolkit::Shader> UISprite::GetShader() const
{
    if (mShader)
        return mShader;
    auto material = GetMaterial();
    return material ? material->GetShader() : nullptr;
}

// Sets or removes a shader of this sprite's own. Without a material, a new one is built from the
// atlas parameters; with one, its shader is exchanged in place. A null shader drops the material
// as well, after which GetMaterial returns the shared material of the atlas again.
void UISprite::SetShader(std::shared_ptr<Toolkit::Shader> shader)
{
    if (!mMaterial && shader)
    {
        // mShader has to be set before TransferMaterialParameters, which puts it back on the
        // material after copying the atlas properties.
        mShader = shader;
        mMaterial = std::make_shared<Toolkit::Material>(Name() + " material", shader);
        TransferMaterialParameters();
        mMaterial->SetMainTexture(mAtlas ? mAtlas->GetTexture() : nullptr);
    }
    else if (mMaterial && !shader)
    {
        DestroyMaterial();
        mShader.reset();
    }
    else if (mMaterial && shader)
    {
        mMaterial->SetShader(shader);
        mShader = std::move(shader);
    }
    else
        mShader = std::move(shader);
    MarkMaterialChanged();
}

// With an atlas and no shader of its own, the sprite draws with the material shared through the
// atlas. mMaterial is used only when a shader was set or there is no atlas, so changes to it have
// no visible effect in the plain case.
std::shared_ptr<Toolkit::Material> UISprite::GetMaterial() const
{
    if (mAtlas && !mShader)
        return mAtlas->SpriteMaterial();
    return mMaterial;
}

std::shared_ptr<Toolkit::Texture> UISprite::MainTexture() const
{
    if (!mAtlas || !mAtlas->SpriteMaterial())
        return nullptr;
    return mAtlas->SpriteMaterial()->MainTexture();
}

// The texture belongs to the atlas, so it changes through SetAtlas and a direct write is refused.
void UISprite::SetMainTexture(std::shared_ptr<Toolkit::Texture>)
{
    throw std::logic_error("UISprite has no mainTexture setter");
}

void UISprite::TransferMaterialParameters()
{
    if (!mMaterial || !mAtlas || !mAtlas->SpriteMaterial())
        return;
    // The copy comes first and the sprite's own shader second, so that the shader set on this
    // sprite is the one that stays.
    mMaterial->CopyPropertiesFromMaterial(*mAtlas->SpriteMaterial());
    if (mShader)
        mMaterial->SetShader(mShader);
}

void UISprite::DestroyMaterial()
{
    mMaterial.reset();
}

bool UISprite::IsSliced() const
{
    return mType == Type::Sliced || mType == Type::Advanced || mType == Type::SlicedAndTiledSides ||
           mType == Type::SlicedAndTiledRoundSides;
}

// The types that can keep a centre piece at a fixed size. The tiled, round tiled and filled types
// have no such variant in GetFillFunction.
bool UISprite::IsFixedCenterAllow(Type type)
{
    return type == Type::Simple || type == Type::Sliced || type == Type::Advanced ||
           type == Type::SlicedAndTiledSides || type == Type::SlicedAndTiledRoundSides;
}

// The order is left, bottom, right, top in x, y, z, w, and the callers rely on it. The values are
// pixels of the record; the callers multiply them by the pixel size. Types without slices use the
// border of the base widget.
Engine::Vector4 UISprite::Border() const
{
    if (!IsSliced())
        return UIWidget::Border();
    auto sp = Record();
    if (!sp)
        return {};
    return {static_cast<float>(sp->borderLeft), static_cast<float>(sp->borderBottom),
            static_cast<float>(sp->borderRight), static_cast<float>(sp->borderTop)};
}

// These are half sizes: PrepareUVs takes borderXCenter to each side of the middle, so a value of
// 10 stands for a centre 20 pixels wide. MinWidth and MinHeight double them for that reason.
Engine::Vector2 UISprite::BorderCenter() const
{
    if (!IsFixedCenter())
        return {};
    auto sp = Record();
    if (!sp)
        return {};
    return {static_cast<float>(sp->borderXCenter), static_cast<float>(sp->borderYCenter)};
}

// The smallest width that holds both side borders, the fixed centre and the padding. The result is
// kept in mMinWidth until SetAtlas or a new sprite name resets it to -1.
int32_t UISprite::MinWidth() const
{
    if (!IsSliced() && !IsFixedCenter())
        return UIWidget::MinWidth();
    if (mMinWidth != -1)
        return mMinWidth;
    const Vector4 b = Border();
    float m = 2 * BorderCenter().x;
    if (IsSliced())
        m += b.x + b.z;
    // Borders and centre are scaled by the pixel size, while the padding added below is not.
    if (mAtlas)
        m *= mAtlas->PixelSize();
    if (auto sp = Record())
        m += static_cast<float>(sp->paddingLeft + sp->paddingRight);
    int32_t r = MathEx::RoundToInt(m);
    // Odd sizes are raised to even ones: borders of 10 and 11 at pixel size 1 without padding give
    // 21, which becomes 22. The base widget's minimum still wins if it is larger.
    if (r % 2 != 0)
        ++r;
    mMinWidth = std::max(r, UIWidget::MinWidth());
    return mMinWidth;
}

// The same sum as in MinWidth, with the bottom and top borders (y and w) and the vertical padding,
// cached in mMinHeight.
int32_t UISprite::MinHeight() const
{
    if (!IsSliced() && !IsFixedCenter())
        return UIWidget::MinHeight();
    if (mMinHeight != -1)
        return mMinHeight;
    const Vector4 b = Border();
    float m = 2 * BorderCenter().y;
    if (IsSliced())
        m += b.y + b.w;
    if (mAtlas)
        m *= mAtlas->PixelSize();
    if (auto sp = Record())
        m += static_cast<float>(sp->paddingTop + sp->paddingBottom);
    int32_t r = MathEx::RoundToInt(m);
    if (r % 2 != 0)
        ++r;
    mMinHeight = std::max(r, UIWidget::MinHeight());
    return mMinHeight;
}

// Sprite lookup

std::shared_ptr<Toolkit::UISpriteData> UISprite::GetAtlasSprite()
{
    // A cleared mSpriteSet marks the cached record as out of date after a change of atlas or name.
    if (!mSpriteSet)
        mSprite.reset();
    if (mSprite || !mAtlas)
        return mSprite;
    if (!mSpriteName.empty())
    {
        // A name the atlas does not have gives null and is kept; there is no fallback to the first
        // sprite, which is used for an empty name only.
        auto sp = mAtlas->GetSprite(mSpriteName);
        if (!sp)
            return nullptr;
        SetAtlasSprite(sp);
    }
    if (!mSprite && !mAtlas->SpriteList().empty())
    {
        auto first = mAtlas->SpriteList().front();
        if (!first)
        {
            Engine::Log::Error(mAtlas->Name() + " seems to have a null sprite!");
            return nullptr;
        }
        SetAtlasSprite(first);
        if (!mSprite)
            return nullptr;
        // The first sprite's name is stored, so later lookups and OnFill, which needs a name, find
        // the same record.
        mSpriteName = mSprite->name;
    }
    return mSprite;
}

// Installs a record and takes over its name. A null record drops the cached one but keeps its
// name, so the same sprite can be found by name again; with nothing cached, the name becomes
// empty.
void UISprite::SetAtlasSprite(std::shared_ptr<Toolkit::UISpriteData> sprite)
{
    mChanged = true;
    mSpriteSet = true;
    if (sprite)
    {
        mSprite = std::move(sprite);
        mSpriteName = mSprite->name;
    }
    else
    {
        // The name must be read before the record is released in the next step.
        mSpriteName = mSprite ? mSprite->name : std::string();
        mSprite.reset();
    }
}

// Geometry helpers

Engine::Vector4 UISprite::GetDrawDimension() const
{
    // Returns left, bottom, right and top relative to the pivot. A width of 100 with a pivot
    // offset of 0.5 runs from -50 to 50. The record's transparent padding is then taken off each
    // side, except for tiled sprites, whose tiles cover the full size.
    const Vector2 offset = PivotOffset();
    const auto w = static_cast<float>(mWidth), h = static_cast<float>(mHeight);
    float x0 = -offset.x * w;
    float y0 = -offset.y * h;
    float x1 = x0 + w;
    float y1 = y0 + h;
    auto sp = Record();
    if (sp && mType != Type::Tiled)
    {
        float pl = static_cast<float>(sp->paddingLeft), pr = static_cast<float>(sp->paddingRight);
        float pt = static_cast<float>(sp->paddingTop), pb = static_cast<float>(sp->paddingBottom);
        const int32_t W = sp->paddingLeft + sp->paddingRight + sp->width;
        const int32_t H = sp->paddingTop + sp->paddingBottom + sp->height;
        float sx = 1, sy = 1;
        // Only these two types stretch the whole image, padding included, so the padding scales
        // with the widget. With 10 pixels of padding on both sides of an 80 pixel sprite, the
        // total is 100; a widget 200 wide gives a scale of 2 and loses 20 on each side. Other
        // types take the padding off unscaled.
        if (W >= 1 && H >= 1 && (mType == Type::Simple || mType == Type::Filled))
        {
            // An odd total gets a pixel of padding; the scale stays that of the record.
            if (mPixelPerfect)
            {
                if (W % 2 != 0)
                    pr += 1;
                if (H % 2 != 0)
                    pt += 1;
            }
            sx = w / static_cast<float>(W);
            sy = h / static_cast<float>(H);
        }
        // A mirrored image has its padding on the opposite side, so the two amounts change places.
        if (!FlipsX(mFlip))
        {
            x0 += sx * pl;
            x1 -= sx * pr;
        }
        else
        {
            x0 += sx * pr;
            x1 -= sx * pl;
        }
        if (!FlipsY(mFlip))
        {
            y0 += sy * pb;
            y1 -= sy * pt;
        }
        else
        {
            y0 += sy * pt;
            y1 -= sy * pb;
        }
    }
    return {x0, y0, x1, y1};
}

// Cuts the draw dimension to the draw region while keeping the borders whole: the region applies
// only to the space between them. From 0 to 100 with borders of 10, a region ending at 0.5 puts
// the right edge at 20 + 80 × 0.5 = 60, and one ending at 0 leaves just the two borders.
Engine::Vector4 UISprite::DrawingDimensions() const
{
    const Vector4 d = GetDrawDimension();
    // Without an atlas the pixel size is 0, so the borders take no space.
    const float ps = mAtlas ? mAtlas->PixelSize() : 0.0f;
    const Vector4 b = Border();
    const float bl = b.x * ps, bb = b.y * ps, br = b.z * ps, bt = b.w * ps;
    const Vector4 r(MathEx::Clamp01(mDrawRegion.x), MathEx::Clamp01(mDrawRegion.y),
                    MathEx::Clamp01(mDrawRegion.z), MathEx::Clamp01(mDrawRegion.w));
    const float iw = (d.z - d.x) - bl - br;
    const float ih = (d.w - d.y) - bb - bt;
    return {d.x + iw * r.x, d.y + ih * r.y, d.x + bl + br + iw * r.z, d.y + bb + bt + ih * r.w};
}

// Flipping swaps the texture ends and leaves the positions alone, so the fills that use this need
// no flip handling of their own.
Engine::Vector4 UISprite::DrawingUVs() const
{
    const float xMin = XMin(mOuterUV), xMax = XMax(mOuterUV), yMin = YMin(mOuterUV), yMax = YMax(mOuterUV);
    switch (mFlip)
    {
        case Flip::Horizontally:
            return {xMax, yMin, xMin, yMax};
        case Flip::Vertically:
            return {xMin, yMax, xMax, yMin};
        case Flip::Both:
            return {xMax, yMax, xMin, yMin};
        default:
            return {xMin, yMin, xMax, yMax};
    }
}

void UISprite::MakePixelPerfect()
{
    auto sp = GetAtlasSprite();
    if (!sp || !mPixelPerfect)
        return;
    UIWidget::MakePixelPerfect();
    // Sprites with borders are meant to be stretched, so in the types that use borders they keep
    // the size the base call gave them. Simple and filled sprites go on to their natural size, as
    // do sprites without borders.
    if ((mType != Type::Simple && mType != Type::Filled && sp->HasBorder()) || !MainTexture())
        return;
    const float ps = PixelSize();
    int32_t w = MathEx::RoundToInt(ps * static_cast<float>(sp->width + sp->paddingLeft + sp->paddingRight));
    int32_t h = MathEx::RoundToInt(ps * static_cast<float>(sp->height + sp->paddingTop + sp->paddingBottom));
    // Odd results are raised to even ones, so a record 31 wide in total at pixel size 1 gives a
    // width of 32.
    if (w % 2 != 0)
        ++w;
    if (h % 2 != 0)
        ++h;
    SetWidth(w);
    SetHeight(h);
}

// The material actually used for drawing decides; the atlas texture is the fallback when that
// material is missing or has no texture.
std::shared_ptr<Toolkit::Texture> UISprite::FillTexture() const
{
    if (auto material = GetMaterial(); material && material->MainTexture())
        return material->MainTexture();
    return MainTexture();
}

Engine::Color32 UISprite::VertexColor() const
{
    Engine::Color c = GetColor();
    c.a = 1;  // premultiplying by an alpha of 1 changes nothing
    return Toolkit::WidgetMath::ToColor32(c);
}

// Converts the record's pixel rectangles to UV rectangles: the whole sprite, the part inside the
// borders and the fixed centre. The fills read these members, so this must run before them and
// again after the record or the texture changes.
void UISprite::PrepareUVs()
{
    auto sp = mSprite;
    if (!sp)
        return;
    auto texture = FillTexture();
    const float tw = texture ? static_cast<float>(texture->Width()) : 0.0f;
    const float th = texture ? static_cast<float>(texture->Height()) : 0.0f;
    // Ignoring the vertical borders makes the inner rectangle as high as the outer one, while the
    // left and right borders still count.
    const float t = mIgnoreVerticalBorders ? 0.0f : static_cast<float>(sp->borderTop);
    const float b = mIgnoreVerticalBorders ? 0.0f : static_cast<float>(sp->borderBottom);
    auto toUV = [&](float x, float y, float w, float h)
    {
        // Without a texture size the pixel rectangle is passed through, which avoids a division by
        // zero.
        if (tw == 0 || th == 0)
            return Engine::Rect(x, y, w, h);
        const float xMin = x / tw, xMax = (x + w) / tw;
        // Pixel rows count from the top and texture coordinates from the bottom, so the axis is
        // turned over: y 0 with height 64 in a texture 256 high becomes 0.75 to 1.
        const float yMin = 1 - (y + h) / th, yMax = 1 - y / th;
        return Engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    };
    const auto x = static_cast<float>(sp->x), y = static_cast<float>(sp->y);
    const auto w = static_cast<float>(sp->width), h = static_cast<float>(sp->height);
    mOuterUV = toUV(x, y, w, h);
    // The top border is added to y because pixel rows start at the top.
    mInnerUV = toUV(x + static_cast<float>(sp->borderLeft), y + t,
                    w - static_cast<float>(sp->borderLeft) - static_cast<float>(sp->borderRight), h - t - b);
    // The centre lies round the middle of the sprite: with x 0, width 100 and borderXCenter 10 it
    // starts at 40 and is 20 wide.
    mCenterUV =
        toUV(x + w * 0.5f - static_cast<float>(sp->borderXCenter),
             y + h * 0.5f - static_cast<float>(sp->borderYCenter),
             2.0f * static_cast<float>(sp->borderXCenter), 2.0f * static_cast<float>(sp->borderYCenter));
}

// These two types are the advanced fill with one tiling mode on all sides. The stored side types
// are overwritten before the fill runs, so the advanced fills need no separate case for them.
void UISprite::PrepareSideTypes()
{
    if (mType == Type::SlicedAndTiledSides)
        centerType = leftType = rightType = bottomType = topType = AdvancedType::Tiled;
    else if (mType == Type::SlicedAndTiledRoundSides)
        centerType = leftType = rightType = bottomType = topType = AdvancedType::TiledRound;
}

// Pairs each type with its fill; a fixed centre takes precedence over the progress-like variant. A
// value outside the cases gives null, and OnFill then adds nothing.
UISprite::FillFunction UISprite::GetFillFunction() const
{
    switch (mType)
    {
        case Type::Simple:
            return IsFixedCenter() ? &UISprite::SimpleFixedCenterFill : &UISprite::SimpleFill;
        case Type::Sliced:
            return IsFixedCenter() ? &UISprite::SlicedFixedCenterFill : &UISprite::SlicedFill;
        case Type::Tiled:
            return &UISprite::TiledFill;
        case Type::Filled:
            return &UISprite::FilledFill;
        case Type::TiledRound:
            return &UISprite::RoundFill;
        case Type::Advanced:
        case Type::SlicedAndTiledSides:
        case Type::SlicedAndTiledRoundSides:
            if (IsFixedCenter())
                return &UISprite::AdvancedFillFixedCenter;
            return mProgressLikeAdvancedFill ? &UISprite::ProgressLikeAdvancedFill : &UISprite::AdvancedFill;
    }
    return nullptr;
}

// Hooks

void UISprite::OnInit()
{
    // The sprite gets a copy, so writes to its own material leave the one shared through the atlas
    // alone.
    if (!mMaterial && mAtlas && mAtlas->SpriteMaterial())
    {
        mMaterial = std::make_shared<Toolkit::Material>(*mAtlas->SpriteMaterial());
        TransferMaterialParameters();
    }
    // A stored mFillCenter of false is translated into an invisible centre type. The flag is then
    // set back to true, so a repeated call does not hide a centre that was switched on in the
    // meantime.
    if (!mFillCenter)
    {
        mFillCenter = true;
        centerType = AdvancedType::Invisible;
    }
    UIWidget::OnInit();
}

bool UISprite::OnUpdate()
{
    const bool changed = UIWidget::OnUpdate();
    // The record is dropped after a change and on the first update, so OnFill fetches it from the
    // atlas by name. The return value is still that of the base and does not report this.
    if (mChanged || !mSpriteSet)
    {
        mSpriteSet = true;
        mSprite.reset();
        mChanged = true;
    }
    return changed;
}

// Adds the sprite's geometry to the three lists, or nothing if the texture, atlas, name or record
// is missing. The fill functions use mSprite without a test, so they must only be reached through
// the checks made here.
void UISprite::OnFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    if (!FillTexture())
        return;
    if (!mSprite)
    {
        if (!mAtlas || mSpriteName.empty())
            return;
        auto sp = mAtlas->GetSprite(mSpriteName);
        if (!sp)
            return;
        // The record is stored directly instead of through SetAtlasSprite, which would raise
        // mChanged during the fill.
        mSprite = sp;
        mSpriteSet = true;
    }
    // The UV rectangles and the side types are inputs of the fill functions and have to be ready
    // before the call below.
    PrepareUVs();
    PrepareSideTypes();
    if (FillFunction fill = GetFillFunction())
        (this->*fill)(verts, uvs, cols);
}

void UISprite::OnDestroy()
{
    DestroyMaterial();
}

// The quad rules and the tiler

void UISprite::FillBuffers(float x0, float x1, float y0, float y1, float ua, float ub, float va, float vb,
                           Color32 color, Verts& verts, Uvs& uvs, Cols& cols)
{
    // Cells without width or height add no vertices. A border of 0 gives such a cell, so the grid
    // fills can walk the full grid without testing for it.
    if (x0 == x1 || y0 == y1)
        return;
    Toolkit::WidgetMath::AddQuad(verts, uvs, cols, {x0, y0, x1, y1}, {ua, va, ub, vb}, color);
}

void UISprite::FillBuffers(int cellX, int cellY, Verts& verts, Uvs& uvs, Cols& cols) const
{
    // A cell lies between line x and line x + 1, so the highest index is one less than the number
    // of the last line: 4 for the six lines of the fixed-centre grid.
    const auto x = static_cast<size_t>(cellX), y = static_cast<size_t>(cellY);
    FillBuffers(mTempPos[x].x, mTempPos[x + 1].x, mTempPos[y].y, mTempPos[y + 1].y, mTempUVs[x].x,
                mTempUVs[x + 1].x, mTempUVs[y].y, mTempUVs[y + 1].y, VertexColor(), verts, uvs, cols);
}

// Adjusts the tile size so that a whole number of tiles fits the span. A span of 100 with tiles of
// 30 gives 3 tiles of 33.3; a span of 10 still gets one tile, now 10 wide. A tile size of 0 also
// gives one tile over the full span.
Engine::Vector2 UISprite::GetRoundTileSize(float x1, float x2, float y1, float y2, Vector2 tile)
{
    auto count = [](float extent, float size)
    {
        const float n = size != 0 ? Round(extent / size) : 1.0f;
        return std::isfinite(n) ? std::max(n, 1.0f) : 1.0f;
    };
    return {(x2 - x1) / count(x2 - x1, tile.x), (y2 - y1) / count(y2 - y1, tile.y)};
}

// Covers a rectangle with repeated quads and cuts those that stick out, texture range included.
// The pivot decides where the pattern starts. A tile size of about 0 on an axis means that the
// texture is stretched once along it, which the border strips use for their thickness.
void UISprite::TiledFillBuffers(float x1, float x2, float y1, float y2, float us, float ue, float vs,
                                float ve, Vector2 tile, Verts& verts, Uvs& uvs, Cols& cols, bool roundX,
                                bool roundY, Pivot tilePivot) const
{
    const float W = x2 - x1, H = y2 - y1;
    if (W == 0 || H == 0)
        return;
    float tw = tile.x, th = tile.y;
    // More than 500 columns or 1000 rows are not tiled but stretched once, which limits the number
    // of quads.
    const bool tileX = !MathEx::Approximately(tw, 0) && W / tw <= 500;
    const bool tileY = !MathEx::Approximately(th, 0) && H / th <= 1000;
    float nx = 1, ny = 1;
    if (tileX)
        nx = std::ceil(W / tw);
    if (tileY)
    {
        if (roundY)
        {
            // Rounding changes the tile height to fit: a height of 100 with tiles of 30 gives 3
            // rows of 33.3 instead of 3 full rows and a cut one.
            ny = std::max(Round(H / th), 1.0f);
            th = H / ny;
        }
        else
            ny = std::ceil(H / th);
    }
    if (tileX && roundX)
    {
        // With a tile centred on the middle the count is forced to be even: a width of 100 with
        // tiles of 30 gives 2 × Round(1.67) = 4 tiles of 25, where the plain rounding gives 3 of
        // 33.3.
        nx = IsHCenterPivot(tilePivot) && mTileTextureCentering ? 2 * Round(W / (2 * tw)) : Round(W / tw);
        nx = std::max(nx, 1.0f);
        tw = W / nx;
    }
    const float m = (x1 + x2) / 2;
    // A top pivot needs the last row to end exactly at y2, so the pattern starts below the
    // rectangle. For a height of 100 and rows of 30 there are 4 rows, starting 20 below y1.
    // Rounded rows fit exactly and need no shift.
    const float ys = IsTopPivot(tilePivot) && tileY && !roundY ? y2 - ny * th : y1;
    float xs = x1;
    // A centred pattern starts in the middle, either with a tile centred on it or with a tile edge
    // on it, and runs to the right. The mirrored quads below cover the left half.
    if (tileX && IsHCenterPivot(tilePivot))
        xs = mTileTextureCentering ? m - tw / 2 : m;
    else if (tileX && IsRightPivot(tilePivot) && !roundX)
        xs = x2 - nx * tw;
    const bool mirror = !IsLeftPivot(tilePivot) && !IsRightPivot(tilePivot);
    const Color32 color = VertexColor();
    for (float y = ys; y < y2;)
    {
        float yt = tileY ? y + th : y2;
        float yb, vb;
        if (y < y1)
        {
            yb = y1;
            // The part of the tile below y1 is cut off. In a row 30 high that starts 20 too low,
            // the texture begins two thirds of the way up.
            vb = vs + (ve - vs) * MathEx::Clamp01((y1 - y) / th);
        }
        else
        {
            yb = y;
            vb = vs;
        }
        float vt = ve;
        if (yt > y2)
        {
            // The last row is cut at y2 and its texture range is shortened in proportion: if 10 of
            // 30 units fit, a third of the range is shown.
            vt = vs + (ve - vs) * MathEx::Clamp01((y2 - yb) / th);
            yt = y2;
        }
        for (float x = xs; x < x2;)
        {
            float xr = tileX ? x + tw : x2;
            float xl, ul;
            if (x < x1)
            {
                xl = x1;
                ul = us + (ue - us) * MathEx::Clamp01((x1 - x) / tw);
            }
            else
            {
                xl = x;
                ul = us;
            }
            float ur = ue;
            if (xr > x2)
            {
                ur = ul + (ue - ul) * MathEx::Clamp01((x2 - xl) / tw);
                xr = x2;
            }
            FillBuffers(xl, xr, yb, yt, ul, ur, vb, vt, color, verts, uvs, cols);
            // The same quad is reflected about the middle, with its texture ends swapped so that
            // the image is mirrored too: round a middle of 50, a span of 60 to 90 returns as 10 to
            // 40.
            if (mirror)
                FillBuffers(2 * m - xr, 2 * m - xl, yb, yt, ur, ul, vb, vt, color, verts, uvs, cols);
            // A stretched axis needs one pass only. The second test ends the row when the step is
            // too small to move x, which would otherwise loop without end; the rows below have the
            // same guard.
            if (!tileX || !(xr > x))
                break;
            x = xr;
        }
        if (!tileY || !(yt > y))
            break;
        y = yt;
    }
}

void UISprite::TiledFillBuffers(int cellX, int cellY, Vector2 tile, Verts& verts, Uvs& uvs, Cols& cols,
                                bool roundX, bool roundY) const
{
    const auto x = static_cast<size_t>(cellX), y = static_cast<size_t>(cellY);
    // Grid cells start their pattern at the lower left corner and are not mirrored, whatever tile
    // pivot is set; only the tiled type follows mTilePivot.
    TiledFillBuffers(mTempPos[x].x, mTempPos[x + 1].x, mTempPos[y].y, mTempPos[y + 1].y, mTempUVs[x].x,
                     mTempUVs[x + 1].x, mTempUVs[y].y, mTempUVs[y + 1].y, tile, verts, uvs, cols, roundX,
                     roundY, mType == Type::Tiled ? mTilePivot : Pivot::BottomLeft);
}

// Sets the four grid lines per axis of a nine-slice: outer edge, border, border, outer edge. The
// border has to be scaled by the pixel size already. Flipping swaps both the border widths and the
// texture ends: with a left border of 10 and a right one of 20, a horizontal flip makes the first
// column 20 wide and shows the right border in it.
void UISprite::AdvacedFill_SetTemps(Vector4 d, Vector4 border)
{
    const float bl = border.x, bb = border.y, br = border.z, bt = border.w;
    mTempPos[0] = {d.x, d.y};
    mTempPos[3] = {d.z, d.w};
    if (!FlipsX(mFlip))
    {
        mTempPos[1].x = d.x + bl;
        mTempPos[2].x = d.z - br;
        mTempUVs[0].x = XMin(mOuterUV);
        mTempUVs[1].x = XMin(mInnerUV);
        mTempUVs[2].x = XMax(mInnerUV);
        mTempUVs[3].x = XMax(mOuterUV);
    }
    else
    {
        mTempPos[1].x = d.x + br;
        mTempPos[2].x = d.z - bl;
        mTempUVs[0].x = XMax(mOuterUV);
        mTempUVs[1].x = XMax(mInnerUV);
        mTempUVs[2].x = XMin(mInnerUV);
        mTempUVs[3].x = XMin(mOuterUV);
    }
    if (!FlipsY(mFlip))
    {
        mTempPos[1].y = d.y + bb;
        mTempPos[2].y = d.w - bt;
        mTempUVs[0].y = YMin(mOuterUV);
        mTempUVs[1].y = YMin(mInnerUV);
        mTempUVs[2].y = YMax(mInnerUV);
        mTempUVs[3].y = YMax(mOuterUV);
    }
    else
    {
        mTempPos[1].y = d.y + bt;
        mTempPos[2].y = d.w - bb;
        mTempUVs[0].y = YMax(mOuterUV);
        mTempUVs[1].y = YMax(mInnerUV);
        mTempUVs[2].y = YMin(mInnerUV);
        mTempUVs[3].y = YMin(mOuterUV);
    }
}

// Plain, nine-slice and tiled fills

void UISprite::SimpleFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    const Vector4 v = DrawingDimensions();
    const Vector4 u = DrawingUVs();
    Toolkit::WidgetMath::AddQuad(verts, uvs, cols, v, u, VertexColor());
}

void UISprite::SlicedFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    // Without borders the nine cells would show the same picture as one quad, so one is enough.
    if (!mSprite->HasBorder())
        return SimpleFill(verts, uvs, cols);
    const Vector4 b = Border();
    const float ps = PixelSize();
    AdvacedFill_SetTemps(DrawingDimensions(), {b.x * ps, b.y * ps, b.z * ps, b.w * ps});
    const Color32 color = VertexColor();
    for (size_t x = 0; x < 3; ++x)
    {
        for (size_t y = 0; y < 3; ++y)
        {
            // Only the centre can be left out in this mode; the other side types are not looked
            // at, so there are nine quads or eight.
            if (x == 1 && y == 1 && centerType == AdvancedType::Invisible)
                continue;
            Toolkit::WidgetMath::AddQuad(
                verts, uvs, cols, {mTempPos[x].x, mTempPos[y].y, mTempPos[x + 1].x, mTempPos[y + 1].y},
                {mTempUVs[x].x, mTempUVs[y].y, mTempUVs[x + 1].x, mTempUVs[y + 1].y}, color);
        }
    }
}

void UISprite::TiledFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    auto material = GetMaterial();
    auto texture = material ? material->MainTexture() : nullptr;
    if (!texture)
        return;
    // The tile is the part of the sprite inside its borders, and a flip mirrors each tile by
    // swapping its texture ends.
    float us = XMin(mInnerUV), ue = XMax(mInnerUV), vs = YMin(mInnerUV), ve = YMax(mInnerUV);
    if (FlipsX(mFlip))
        std::swap(us, ue);
    if (FlipsY(mFlip))
        std::swap(vs, ve);
    const float ps = PixelSize();
    // Turns the UV size back into pixels and scales it: a quarter of a texture 256 wide at pixel
    // size 1 gives tiles of 64.
    const float tw = mInnerUV.width * static_cast<float>(texture->Width()) * ps;
    const float th = mInnerUV.height * static_cast<float>(texture->Height()) * ps;
    // Tiles smaller than 2 units draw nothing, which avoids a flood of tiny quads.
    if (tw < 2 || th < 2)
        return;
    const Vector4 d = DrawingDimensions();
    mTempPos[0] = {d.x, d.y};
    mTempPos[1] = {d.z, d.w};
    mTempUVs[0] = {us, vs};
    mTempUVs[1] = {ue, ve};
    TiledFillBuffers(mTempPos[0].x, mTempPos[1].x, mTempPos[0].y, mTempPos[1].y, us, ue, vs, ve, {tw, th},
                     verts, uvs, cols, false, false, mTilePivot);
}

// Fills the area with tiles whose size is adjusted to a whole number of rows and columns. The
// counts come from the full widget size and not from the drawn part, so a smaller draw region cuts
// tiles off instead of resizing them.
void UISprite::RoundFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    auto texture = FillTexture();
    if (!texture)
        return;
    const Vector4 d = DrawingDimensions();
    float us = XMin(mInnerUV), ue = XMax(mInnerUV), vs = YMin(mInnerUV), ve = YMax(mInnerUV);
    if (FlipsX(mFlip))
        std::swap(us, ue);
    if (FlipsY(mFlip))
        std::swap(vs, ve);
    const float ps = PixelSize();
    const float tw = mInnerUV.width * static_cast<float>(texture->Width()) * ps;
    const float th = mInnerUV.height * static_cast<float>(texture->Height()) * ps;
    if (tw < 2 || th < 2)
        return;
    const auto width = static_cast<float>(mWidth), height = static_cast<float>(mHeight);
    const float rows = Round(height / th), columns = Round(width / tw);
    if (!(d.y < d.w))
        return;
    // At least one row and one column are assumed, so a widget smaller than half a tile shows one
    // squeezed tile and the division stays valid.
    const float thr = height / std::max(rows, 1.0f);
    const float twr = width / std::max(columns, 1.0f);
    // The row loop advances by this height and would not end with a step of 0.
    if (!(thr > 0))
        return;
    const Color32 color = VertexColor();
    for (float y = d.y; y < d.w; y += thr)
    {
        float yt = y + thr;
        float vt = ve;
        if (yt > d.w)
        {
            vt = vs + (ve - vs) * MathEx::Clamp01((d.w - y) / thr);
            yt = d.w;
        }
        if (!(d.z > d.x))
            continue;
        float x = d.x;
        while (true)
        {
            // Column edges are rounded to whole units and the next column starts at the rounded
            // edge, so neighbours share it without a gap.
            float xr = Round(x + twr);
            float ur = ue;
            if (xr > d.z)
            {
                ur = us + (ue - us) * MathEx::Clamp01((d.z - x) / twr);
                xr = d.z;
            }
            Toolkit::WidgetMath::AddQuad(verts, uvs, cols, {x, y, xr, yt}, {us, vs, ur, vt}, color);
            // A column that rounds back onto its start ends the row instead of looping.
            if (!(xr < d.z) || !(xr > x))
                break;
            x = xr;
        }
    }
}

// A nine-slice in which the centre and the four sides each have their own mode: hidden, stretched
// or tiled. It uses the same grid as SlicedFill and chooses a drawing method for each cell.
void UISprite::AdvancedFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    if (!mSprite->HasBorder())
        return SimpleFill(verts, uvs, cols);
    auto texture = FillTexture();
    if (!texture)
        return;
    const Vector4 b = Border();
    const float ps = PixelSize();
    AdvacedFill_SetTemps(DrawingDimensions(), {b.x * ps, b.y * ps, b.z * ps, b.w * ps});
    // The lower limit of 1 keeps an empty inner rectangle from giving a tile size of 0, which the
    // tiler would take as a request to stretch.
    const float tw = std::max(mInnerUV.width * static_cast<float>(texture->Width()) * ps, 1.0f);
    const float th = std::max(mInnerUV.height * static_cast<float>(texture->Height()) * ps, 1.0f);
    auto side = [&](int x, int y, AdvancedType type, Vector2 tile)
    {
        switch (type)
        {
            case AdvancedType::Invisible:
                break;
            case AdvancedType::Sliced:
                FillBuffers(x, y, verts, uvs, cols);
                break;
            case AdvancedType::Tiled:
                TiledFillBuffers(x, y, tile, verts, uvs, cols, false);
                break;
            case AdvancedType::TiledRound:
                TiledFillBuffers(x, y, tile, verts, uvs, cols, true);
                break;
        }
    };
    auto corner = [&](int x, int y, AdvancedType a, AdvancedType c)
    {
        // A corner belongs to two sides and is drawn only if both are visible, so hiding the left
        // side removes both left corners as well.
        if (a != AdvancedType::Invisible && c != AdvancedType::Invisible)
            FillBuffers(x, y, verts, uvs, cols);
    };
    for (int x = 0; x < 3; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            // The middle column holds the bottom and top strips, which repeat along x and stretch
            // over their thickness, hence the 0 in the tile size. The middle row holds the left
            // and right strips, with the axes exchanged.
            if (x == 1 && y == 1)
                side(x, y, centerType, {tw, th});
            else if (x == 1)
                side(x, y, y == 0 ? bottomType : topType, {tw, 0});
            else if (y == 1)
                side(x, y, x == 0 ? leftType : rightType, {0, th});
            else
                corner(x, y, x == 0 ? leftType : rightType, y == 0 ? bottomType : topType);
        }
    }
}

void UISprite::ProgressLikeAdvancedFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    if (!mSprite->HasBorder())
        throw std::logic_error(
            "UISprite: the progress-like fill needs a sprite with borders (not implemented)");
    auto texture = FillTexture();
    if (!texture)
        return;
    // The grid is laid out for the full size and then cut at the region, unlike DrawingDimensions,
    // which moves the far border inwards. From 0 to 100 with a region ending at 0.5, everything
    // right of 50 is missing, and the right border appears only when the region reaches it.
    const Vector4 d = GetDrawDimension();
    const Vector4 r(MathEx::Clamp01(mDrawRegion.x), MathEx::Clamp01(mDrawRegion.y),
                    MathEx::Clamp01(mDrawRegion.z), MathEx::Clamp01(mDrawRegion.w));
    const float cx0 = d.x + (d.z - d.x) * r.x, cx1 = d.x + (d.z - d.x) * r.z;
    const float cy0 = d.y + (d.w - d.y) * r.y, cy1 = d.y + (d.w - d.y) * r.w;
    const Vector4 b = Border();
    const float ps = PixelSize();
    AdvacedFill_SetTemps(d, {b.x * ps, b.y * ps, b.z * ps, b.w * ps});
    const float tw = std::max(mInnerUV.width * static_cast<float>(texture->Width()) * ps, 1.0f);
    const float th = std::max(mInnerUV.height * static_cast<float>(texture->Height()) * ps, 1.0f);
    const Color32 color = VertexColor();
    // A cell's span cut to [lo, hi] with its texture range cut at the matching fraction.
    auto cut = [](float a1, float a2, float s, float e, float lo, float hi, float& ca, float& cb, float& ul,
                  float& ur)
    {
        // A cell from 0 to 10 with texture 0 to 0.1, cut at 5, keeps 0 to 5 and shows 0 to 0.05. A
        // cell wholly outside collapses to a single point on the limit, and the quad and tile
        // functions then add nothing for it.
        ca = std::min(std::max(a1, lo), hi);
        cb = std::min(std::max(a2, lo), hi);
        // An uncut end keeps its exact texture value. The second test avoids a division by zero
        // for cells without any width.
        ul = MathEx::Approximately(a1, ca) || MathEx::Approximately(a1, a2)
                 ? s
                 : s + (ca - a1) * (e - s) / (a2 - a1);
        ur = MathEx::Approximately(a2, cb) || MathEx::Approximately(a1, a2)
                 ? e
                 : e - (a2 - cb) * (e - s) / (a2 - a1);
    };
    for (size_t x = 0; x < 3; ++x)
    {
        const float a1 = mTempPos[x].x, a2 = mTempPos[x + 1].x;
        const float us = mTempUVs[x].x, ue = mTempUVs[x + 1].x;
        float ca, cb, ul, ur;
        cut(a1, a2, us, ue, cx0, cx1, ca, cb, ul, ur);
        for (size_t y = 0; y < 3; ++y)
        {
            if (x == 1 && y == 1 && centerType == AdvancedType::Invisible)
                continue;
            const float b1 = mTempPos[y].y, b2 = mTempPos[y + 1].y;
            const float vs = mTempUVs[y].y, ve = mTempUVs[y + 1].y;
            float cc, cd, vb, vt;
            cut(b1, b2, vs, ve, cy0, cy1, cc, cd, vb, vt);
            auto quad = [&]
            {
                FillBuffers(ca, cb, cc, cd, ul, ur, vb, vt, color, verts, uvs, cols);
            };
            auto tiler = [&](float tus, float tue, float tvs, float tve, Vector2 tile)
            {
                TiledFillBuffers(ca, cb, cc, cd, tus, tue, tvs, tve, tile, verts, uvs, cols, false, false,
                                 mTilePivot);
            };
            // The rounded tile size comes from the uncut cell, so the tiles keep their size while
            // the region grows.
            const Vector2 roundTile = GetRoundTileSize(a1, a2, b1, b2, {tw, th});
            if (x == 1 && y == 1)
            {
                if (centerType == AdvancedType::Sliced)
                    quad();
                else if (centerType == AdvancedType::Tiled)
                    tiler(us, ue, vs, ve, {tw, th});
                else if (centerType == AdvancedType::TiledRound)
                    tiler(us, ue, vs, ve, roundTile);
            }
            else if (x == 1)
            {
                // Along the tiled axis the full texture range is repeated, while across the strip
                // the cut range vb to vt is used, because that axis is stretched once. The left
                // and right strips below do the same with the axes exchanged.
                const AdvancedType type = y == 0 ? bottomType : topType;
                if (type == AdvancedType::Sliced)
                    quad();
                else if (type == AdvancedType::Tiled)
                    tiler(us, ue, vb, vt, {tw, 0});
                else if (type == AdvancedType::TiledRound)
                    tiler(us, ue, vb, vt, {roundTile.x, 0});
            }
            else if (y == 1)
            {
                const AdvancedType type = x == 0 ? leftType : rightType;
                if (type == AdvancedType::Sliced)
                    quad();
                else if (type == AdvancedType::Tiled)
                    tiler(ul, ur, vs, ve, {0, th});
                else if (type == AdvancedType::TiledRound)
                    tiler(ul, ur, vs, ve, {0, roundTile.y});
            }
            else if ((x == 0 ? leftType : rightType) != AdvancedType::Invisible &&
                     (y == 0 ? bottomType : topType) != AdvancedType::Invisible)
                quad();
        }
    }
}

// The filled mode

bool UISprite::RadialCut(std::array<Vector2, 6>& xy, std::array<Vector2, 6>& uv, float fill, bool invert,
                         int corner)
{
    // Cuts a quad to a wedge round one of its corners and returns false if nothing is left to
    // draw. The corners are numbered bottom left, top left, top right, bottom right. Positions and
    // texture coordinates get the same cut, so the image is cropped and not distorted.
    if (fill < 0.001f)
        return false;
    // The direction of the sweep alternates from corner to corner, so odd corners turn the flag
    // over to keep one meaning for it.
    if (corner % 2 == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    // A full fill is a quarter turn. The inverted case measures from the other side: a third of
    // the quad gives 60 degrees, and the remaining 30 are what is kept.
    const float angle =
        (invert ? 1 - MathEx::Clamp01(fill) : MathEx::Clamp01(fill)) * (std::numbers::pi_v<float> / 2);
    const float c = std::cos(angle), s = std::sin(angle);
    RadialCut(xy, c, s, invert, corner);
    RadialCut(uv, c, s, invert, corner);
    return true;
}

void UISprite::RadialCut(std::array<Vector2, 6>& p, float c, float s, bool invert, int corner)
{
    // The wedge turns round p[i0], and p[i2] is the opposite corner. For corner 0 of a unit square
    // at 30 degrees, s becomes 0.577 and c becomes 1; p[i1] and p[i2] both move to (1, 0.577),
    // which leaves a triangle above the bottom edge. At 60 degrees only p[i1] moves, to (0.577,
    // 1).
    const auto i0 = static_cast<size_t>(corner % 4);
    const auto i1 = static_cast<size_t>((corner + 1) % 4);
    const auto i2 = static_cast<size_t>((corner + 2) % 4);
    const auto i3 = static_cast<size_t>((corner + 3) % 4);
    if (corner % 2 == 1)
    {
        // Dividing by the larger value moves the end of the ray from the unit circle to the edge
        // of the square, so the other value is the fraction along that edge.
        if (s > c)
        {
            c /= s;
            s = 1;
            if (invert)
            {
                p[i1].x = Lerp01(p[i0].x, p[i2].x, c);
                p[i2].x = p[i1].x;
            }
        }
        else if (c > s)
        {
            s /= c;
            c = 1;
            if (!invert)
            {
                p[i2].y = Lerp01(p[i0].y, p[i2].y, s);
                p[i3].y = p[i2].y;
            }
        }
        else
            c = s = 1;
        // This step reads the coordinate of p[i2] that the step above left unchanged, so the order
        // does not disturb the result.
        if (!invert)
            p[i3].x = Lerp01(p[i0].x, p[i2].x, c);
        else
            p[i1].y = Lerp01(p[i0].y, p[i2].y, s);
    }
    else
    {
        if (c > s)
        {
            s /= c;
            c = 1;
            if (!invert)
            {
                p[i1].y = Lerp01(p[i0].y, p[i2].y, s);
                p[i2].y = p[i1].y;
            }
        }
        else if (s > c)
        {
            c /= s;
            s = 1;
            if (invert)
            {
                p[i2].x = Lerp01(p[i0].x, p[i2].x, c);
                p[i3].x = p[i2].x;
            }
        }
        else
            c = s = 1;
        if (invert)
            p[i3].y = Lerp01(p[i0].y, p[i2].y, s);
        else
            p[i1].x = Lerp01(p[i0].x, p[i2].x, c);
    }
}

void UISprite::FilledFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    // Amounts below this limit count as empty; RadialCut uses the same limit for each of its
    // pieces.
    if (mFillAmount < 0.001f)
        return;
    const Color32 color = VertexColor();
    Vector4 v = DrawingDimensions();
    Vector4 u = DrawingUVs();
    const float a = mFillAmount;
    if (mFillDirection == FillDirection::Horizontal)
    {
        // Positions and texture are shortened by the same share. With an amount of 0.25, a quad
        // from 0 to 200 becomes 0 to 50, or 150 to 200 when inverted.
        if (!mInvert)
        {
            v.z = v.x + (v.z - v.x) * a;
            u.z = u.x + (u.z - u.x) * a;
        }
        else
        {
            v.x = v.z - (v.z - v.x) * a;
            u.x = u.z - (u.z - u.x) * a;
        }
    }
    else if (mFillDirection == FillDirection::Vertical)
    {
        if (!mInvert)
        {
            v.w = v.y + (v.w - v.y) * a;
            u.w = u.y + (u.w - u.y) * a;
        }
        else
        {
            v.y = v.w - (v.w - v.y) * a;
            u.y = u.w - (u.w - u.y) * a;
        }
    }
    // Sets up a part of the quad, given as fractions of its width and height, in the corner order
    // that RadialCut expects. Here the scratch arrays hold corners and not grid lines.
    auto setQuad = [&](float fx0, float fx1, float fy0, float fy1)
    {
        const float x0 = v.x + (v.z - v.x) * fx0, x1 = v.x + (v.z - v.x) * fx1;
        const float y0 = v.y + (v.w - v.y) * fy0, y1 = v.y + (v.w - v.y) * fy1;
        const float u0 = u.x + (u.z - u.x) * fx0, u1 = u.x + (u.z - u.x) * fx1;
        const float v0 = u.y + (u.w - u.y) * fy0, v1 = u.y + (u.w - u.y) * fy1;
        mTempPos[0] = {x0, y0};
        mTempPos[1] = {x0, y1};
        mTempPos[2] = {x1, y1};
        mTempPos[3] = {x1, y0};
        mTempUVs[0] = {u0, v0};
        mTempUVs[1] = {u0, v1};
        mTempUVs[2] = {u1, v1};
        mTempUVs[3] = {u1, v0};
    };
    auto append = [&]
    {
        for (size_t i = 0; i < 4; ++i)
        {
            verts.emplace_back(mTempPos[i].x, mTempPos[i].y, 0);
            uvs.push_back(mTempUVs[i]);
            cols.push_back(color);
        }
    };
    // The whole quad serves the horizontal and vertical fills, already shortened above, and also a
    // radial fill that is complete.
    setQuad(0, 1, 0, 1);
    const bool radial = mFillDirection == FillDirection::Radial90 ||
                        mFillDirection == FillDirection::Radial180 ||
                        mFillDirection == FillDirection::Radial360;
    if (a < 1 && radial)
    {
        if (mFillDirection == FillDirection::Radial90)
        {
            // The wedge turns round the bottom left corner of the widget.
            if (RadialCut(mTempPos, mTempUVs, a, mInvert, 0))
                append();
            return;
        }
        if (mFillDirection == FillDirection::Radial180)
        {
            // The left and right halves each get a quarter turn round the middle of the bottom
            // edge, which is corner 3 of the left half and corner 0 of the right one. Not
            // inverted, the sweep runs from the left over the top: an amount of 0.75 gives 1.5, so
            // the left half is full and the right one half filled.
            for (int side = 0; side < 2; ++side)
            {
                const float f0 = side * 0.5f;
                setQuad(f0, f0 + 0.5f, 0, 1);
                const float value =
                    mInvert ? a * 2 - static_cast<float>(1 - side) : a * 2 - static_cast<float>(side);
                if (RadialCut(mTempPos, mTempUVs, MathEx::Clamp01(value), !mInvert, (side + 3) % 4))
                    append();
            }
            return;
        }
        // The quarters run bottom left, top left, top right, bottom right. Each turns round the
        // corner that lies in the middle of the widget, which is two numbers further on.
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            const float fx0 = quarter < 2 ? 0.0f : 0.5f;
            const float fy0 = quarter == 0 || quarter == 3 ? 0.0f : 0.5f;
            setQuad(fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
            const int c = (quarter + 2) % 4;
            // The four turns follow one another. Not inverted, they start at the top and go over
            // the left side: an amount of 0.375 gives 1.5, so the top left quarter is full, the
            // bottom left one half filled and the others empty. Inverted, the top right quarter
            // comes first.
            const float value = mInvert ? a * 4 - static_cast<float>(c) : a * 4 - static_cast<float>(3 - c);
            if (RadialCut(mTempPos, mTempUVs, MathEx::Clamp01(value), mInvert, c))
                append();
        }
        return;
    }
    append();
}

// Fixed-centre fills

void UISprite::FixedCenterGrid(Vector4 d, Vector4 border, Vector2 center)
{
    // Sets six grid lines per axis, for borders at the edges and a centre of fixed size in the
    // middle. From 0 to 200 with borders of 10 and a half centre of 15, the x lines are 0, 10, 85,
    // 115, 190 and 200. Only the strips between border and centre stretch. Border and centre must
    // be scaled by the pixel size already.
    const float bl = border.x, bb = border.y, br = border.z, bt = border.w;
    const float mx = (d.x + d.z) / 2, my = (d.y + d.w) / 2;
    const bool fx = FlipsX(mFlip), fy = FlipsY(mFlip);
    mTempPos[0].x = d.x;
    mTempPos[1].x = d.x + (fx ? br : bl);
    mTempPos[2].x = mx - center.x;
    mTempPos[3].x = mx + center.x;
    mTempPos[4].x = d.z - (fx ? bl : br);
    mTempPos[5].x = d.z;
    const float u[6] = {XMin(mOuterUV),  XMin(mInnerUV), XMin(mCenterUV),
                        XMax(mCenterUV), XMax(mInnerUV), XMax(mOuterUV)};
    // Flipping reads the texture lines from the far end, which matches the swapped border widths
    // above.
    for (size_t i = 0; i < 6; ++i)
        mTempUVs[i].x = fx ? u[5 - i] : u[i];
    mTempPos[0].y = d.y;
    mTempPos[1].y = d.y + (fy ? bt : bb);
    mTempPos[2].y = my - center.y;
    mTempPos[3].y = my + center.y;
    mTempPos[4].y = d.w - (fy ? bb : bt);
    mTempPos[5].y = d.w;
    const float v[6] = {YMin(mOuterUV),  YMin(mInnerUV), YMin(mCenterUV),
                        YMax(mCenterUV), YMax(mInnerUV), YMax(mOuterUV)};
    for (size_t i = 0; i < 6; ++i)
        mTempUVs[i].y = fy ? v[5 - i] : v[i];
}

void UISprite::SimpleFixedCenterFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    // Without a centre piece there is nothing to keep at a fixed size, and one quad will do.
    if (!mSprite->HasCenterBorder())
        return SimpleFill(verts, uvs, cols);
    const Vector4 d = DrawingDimensions();
    const float ps = PixelSize();
    const Vector2 c = BorderCenter() * ps;
    const float mx = (d.x + d.z) / 2, my = (d.y + d.w) / 2;
    const bool fx = FlipsX(mFlip), fy = FlipsY(mFlip);
    // There are no border lines in this mode, so four lines per axis are enough: the outer edges
    // and the two edges of the centre, which keeps its size while the outer columns and rows
    // stretch.
    const float xs[4] = {d.x, mx - c.x, mx + c.x, d.z};
    const float ys[4] = {d.y, my - c.y, my + c.y, d.w};
    const float us[4] = {XMin(mOuterUV), XMin(mCenterUV), XMax(mCenterUV), XMax(mOuterUV)};
    const float vs[4] = {YMin(mOuterUV), YMin(mCenterUV), YMax(mCenterUV), YMax(mOuterUV)};
    for (size_t i = 0; i < 4; ++i)
    {
        mTempPos[i] = {xs[i], ys[i]};
        mTempUVs[i] = {fx ? us[3 - i] : us[i], fy ? vs[3 - i] : vs[i]};
    }
    for (int x = 0; x < 3; ++x)
    {
        for (int y = 0; y < 3; ++y)
            FillBuffers(x, y, verts, uvs, cols);
    }
}

void UISprite::SlicedFixedCenterFill(Verts& verts, Uvs& uvs, Cols& cols)
{
    if (!mSprite->HasBorder())
        return SimpleFill(verts, uvs, cols);
    const float ps = PixelSize();
    const Vector4 b = Border();
    FixedCenterGrid(DrawingDimensions(), {b.x * ps, b.y * ps, b.z * ps, b.w * ps}, BorderCenter() * ps);
    // Five columns and five rows are stretched cell by cell; cells of a missing border or centre
    // have no size and are dropped by FillBuffers.
    for (int x = 0; x < 5; ++x)
    {
        for (int y = 0; y < 5; ++y)
            FillBuffers(x, y, verts, uvs, cols);
    }
}

void UISprite::AdvancedFillFixedCenter(Verts& verts, Uvs& uvs, Cols& cols)
{
    if (!mSprite->HasCenterBorder())
        return SimpleFill(verts, uvs, cols);
    auto material = GetMaterial();
    auto texture = material ? material->MainTexture() : nullptr;
    if (!texture)
        return;
    const float ps = PixelSize();
    const Vector4 b = Border();
    FixedCenterGrid(DrawingDimensions(), {b.x * ps, b.y * ps, b.z * ps, b.w * ps}, BorderCenter() * ps);
    const auto TW = static_cast<float>(texture->Width()), TH = static_cast<float>(texture->Height());
    // The tile sizes of the four strips between the borders and the centre, in scaled pixels. If
    // the inner part starts at 0.1 and the centre at 0.4 in a texture 200 wide, the left strip
    // gives tiles of 60 at pixel size 1.
    const float wl = std::max((XMin(mCenterUV) - XMin(mInnerUV)) * TW * ps, 1.0f);
    const float wr = std::max((XMax(mInnerUV) - XMax(mCenterUV)) * TW * ps, 1.0f);
    const float hb = std::max((YMin(mCenterUV) - YMin(mInnerUV)) * TH * ps, 1.0f);
    const float ht = std::max((YMax(mInnerUV) - YMax(mCenterUV)) * TH * ps, 1.0f);
    auto columnTile = [&](int x)
    {
        // Asked only for columns 1 and 3, because the centre column and the edges do not tile
        // along x; rowTile follows the same rule for rows.
        return x == 1 ? wl : wr;
    };
    auto rowTile = [&](int y)
    {
        return y == 1 ? hb : ht;
    };
    const auto& sp = *mSprite;
    for (int x = 0; x < 5; ++x)
    {
        for (int y = 0; y < 5; ++y)
        {
            const bool edgeX = x == 0 || x == 4, edgeY = y == 0 || y == 4;
            // The four corners are drawn whatever the side types are, unlike in AdvancedFill,
            // where a hidden side removes its corners.
            if (edgeX && edgeY)
            {
                FillBuffers(x, y, verts, uvs, cols);
                continue;
            }
            if (edgeY)
            {
                const AdvancedType type = y == 0 ? bottomType : topType;
                if (type == AdvancedType::Invisible)
                    continue;
                // The middle column already has its fixed size, so its part of the strip is drawn
                // once even if the side is tiled. The left and right sides treat the middle row in
                // the same way.
                if (x == 2 || type == AdvancedType::Sliced)
                    FillBuffers(x, y, verts, uvs, cols);
                else
                    TiledFillBuffers(x, y, {columnTile(x), 0}, verts, uvs, cols,
                                     type == AdvancedType::TiledRound);
                continue;
            }
            if (edgeX)
            {
                const AdvancedType type = x == 0 ? leftType : rightType;
                if (type == AdvancedType::Invisible)
                    continue;
                if (y == 2 || type == AdvancedType::Sliced)
                    FillBuffers(x, y, verts, uvs, cols);
                else
                    TiledFillBuffers(x, y, {0, rowTile(y)}, verts, uvs, cols,
                                     type == AdvancedType::TiledRound);
                continue;
            }
            // Inner cells.
            if (centerType == AdvancedType::Invisible)
                continue;
            // The centre piece itself is never tiled; it is the part with the fixed size.
            if (centerType == AdvancedType::Sliced || (x == 2 && y == 2))
            {
                FillBuffers(x, y, verts, uvs, cols);
                continue;
            }
            const bool round = centerType == AdvancedType::TiledRound;
            if (y == 2)
            {
                // On a side without a border the tile size is 0, so the strip is stretched instead
                // of repeated. The same test decides both axes of the cells below.
                const bool hasBorder = x == 1 ? sp.borderLeft != 0 : sp.borderRight != 0;
                TiledFillBuffers(x, y, {hasBorder ? columnTile(x) : 0.0f, 0}, verts, uvs, cols, round);
            }
            else if (x == 2)
            {
                const bool hasBorder = y == 1 ? sp.borderBottom != 0 : sp.borderTop != 0;
                TiledFillBuffers(x, y, {0, hasBorder ? rowTile(y) : 0.0f}, verts, uvs, cols, round);
            }
            else
            {
                const bool hasX = x == 1 ? sp.borderLeft != 0 : sp.borderRight != 0;
                const bool hasY = y == 1 ? sp.borderBottom != 0 : sp.borderTop != 0;
                const AdvancedType rowSide = y == 1 ? bottomType : topType;
                const AdvancedType columnSide = x == 1 ? leftType : rightType;
                // Rounding follows the neighbouring sides and not the centre type: the bottom or
                // top side decides for x, the left or right one for y. The tiles then line up with
                // those of a tiled side next to them.
                TiledFillBuffers(x, y, {hasX ? columnTile(x) : 0.0f, hasY ? rowTile(y) : 0.0f}, verts, uvs,
                                 cols, rowSide == AdvancedType::TiledRound,
                                 columnSide == AdvancedType::TiledRound);
            }
        }
    }
}
