#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Shader.h"
#include "platform/widgets/UIAtlas.h"
#include "platform/widgets/UIBasicSprite.h"

// The interface's sprite widget: one named sprite of an atlas drawn into the widget's
// rectangle, plain, nine-sliced, tiled, filled (linear or radial), with per-side treatments,
// round-tiled, with a fixed-size centre region, flipped, or revealed like a progress bar. The
// geometry goes to the widget's buffers; nothing is drawn.
class UISprite : public Toolkit::UIBasicSprite
{
public:
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;
    using Vector4 = Engine::Vector4;
    using Color32 = Engine::Color32;
    using Verts = std::vector<Vector3>;
    using Uvs = std::vector<Vector2>;
    using Cols = std::vector<Color32>;
    using FillFunction = void (UISprite::*)(Verts&, Uvs&, Cols&);

    ~UISprite() override;

    static void DescribeFields(Toolkit::FieldList& fields);

    Type GetType() const override { return mType; }
    void SetType(Type type);
    Flip GetFlip() const { return mFlip; }
    void SetFlip(Flip flip);
    bool FillCenter() const { return centerType != AdvancedType::Invisible; }
    void SetFillCenter(bool fill);
    FillDirection GetFillDirection() const override { return mFillDirection; }
    void SetFillDirection(FillDirection direction) override;
    bool Invert() const override { return mInvert; }
    void SetInvert(bool invert) override;
    float FillAmount() const override { return mFillAmount; }
    // Clamped to 0..1; a change below the float tolerance is no change.
    void SetFillAmount(float amount) override;
    const std::shared_ptr<Toolkit::UIAtlas>& Atlas() const { return mAtlas; }
    void SetAtlas(std::shared_ptr<Toolkit::UIAtlas> atlas);
    const std::string& SpriteName() const override { return mSpriteName; }
    void SetSpriteName(const std::string& name) override;
    std::shared_ptr<Toolkit::Shader> GetShader() const;
    // Always acts, even for the same shader.
    void SetShader(std::shared_ptr<Toolkit::Shader> shader);
    std::shared_ptr<Toolkit::Material> GetMaterial() const override;
    std::shared_ptr<Toolkit::Texture> MainTexture() const override;
    // Refused: throws std::logic_error("UISprite has no mainTexture setter").
    void SetMainTexture(std::shared_ptr<Toolkit::Texture> texture);

    bool IsValid() { return GetAtlasSprite() != nullptr; }
    bool IsSliced() const;
    bool IsFixedCenter() const { return mFixedCenter && IsFixedCenterAllow(mType); }
    static bool IsFixedCenterAllow(Type type);
    // (left, bottom, right, top) of the record for a sliced mode; zero otherwise.
    Vector4 Border() const override;
    // Half width and half height of the fixed centre, when it applies.
    Vector2 BorderCenter() const;
    int32_t MinWidth() const override;
    int32_t MinHeight() const override;

    // The record of the sprite, looked up by name (the atlas's first one for an empty name).
    std::shared_ptr<Toolkit::UISpriteData> GetAtlasSprite();
    void SetAtlasSprite(std::shared_ptr<Toolkit::UISpriteData> sprite);

    // (x0, y0, x1, y1) before the draw region: the rectangle less the padding.
    Vector4 GetDrawDimension() const;
    // With the draw region applied, the borders kept whole.
    Vector4 DrawingDimensions() const override;
    // (u left, v bottom, u right, v top) of the whole sprite, in the flip's order.
    Vector4 DrawingUVs() const;
    void MakePixelPerfect() override;

    // Texture rectangles (x, y, width, height) of the whole sprite, inside the borders and of
    // the fixed centre, as the last fill prepared them.
    Engine::Rect OuterUV() const { return mOuterUV; }
    Engine::Rect InnerUV() const { return mInnerUV; }
    Engine::Rect CenterUV() const { return mCenterUV; }
    AdvancedType centerType = AdvancedType::Sliced;
    AdvancedType leftType = AdvancedType::Sliced;
    AdvancedType rightType = AdvancedType::Sliced;
    AdvancedType bottomType = AdvancedType::Sliced;
    AdvancedType topType = AdvancedType::Sliced;

    void PrepareUVs();
    void PrepareSideTypes();
    FillFunction GetFillFunction() const;

    // The fill routines; each appends to the three lists.
    void SimpleFill(Verts& verts, Uvs& uvs, Cols& cols);
    void SlicedFill(Verts& verts, Uvs& uvs, Cols& cols);
    void TiledFill(Verts& verts, Uvs& uvs, Cols& cols);
    void RoundFill(Verts& verts, Uvs& uvs, Cols& cols);
    void AdvancedFill(Verts& verts, Uvs& uvs, Cols& cols);
    void ProgressLikeAdvancedFill(Verts& verts, Uvs& uvs, Cols& cols);
    void FilledFill(Verts& verts, Uvs& uvs, Cols& cols);
    void SimpleFixedCenterFill(Verts& verts, Uvs& uvs, Cols& cols);
    void SlicedFixedCenterFill(Verts& verts, Uvs& uvs, Cols& cols);
    void AdvancedFillFixedCenter(Verts& verts, Uvs& uvs, Cols& cols);

    // The quad rule: nothing when x0 == x1 or y0 == y1.
    static void FillBuffers(float x0, float x1, float y0, float y1, float ua, float ub, float va, float vb,
                            Color32 color, Verts& verts, Uvs& uvs, Cols& cols);
    // The quad rule on a cell of the shared grid.
    void FillBuffers(int cellX, int cellY, Verts& verts, Uvs& uvs, Cols& cols) const;
    // The tiler.
    void TiledFillBuffers(float x1, float x2, float y1, float y2, float us, float ue, float vs, float ve,
                          Vector2 tile, Verts& verts, Uvs& uvs, Cols& cols, bool roundX, bool roundY,
                          Pivot tilePivot) const;
    void TiledFillBuffers(int cellX, int cellY, Vector2 tile, Verts& verts, Uvs& uvs, Cols& cols, bool roundX,
                          bool roundY) const;
    void TiledFillBuffers(int cellX, int cellY, Vector2 tile, Verts& verts, Uvs& uvs, Cols& cols,
                          bool round) const
    {
        TiledFillBuffers(cellX, cellY, tile, verts, uvs, cols, round, round);
    }
    static Vector2 GetRoundTileSize(float x1, float x2, float y1, float y2, Vector2 tile);
    // The nine-slice grid into the shared arrays.
    void AdvacedFill_SetTemps(Vector4 rect, Vector4 border);

    static bool RadialCut(std::array<Vector2, 6>& xy, std::array<Vector2, 6>& uv, float fill, bool invert,
                          int corner);
    static void RadialCut(std::array<Vector2, 6>& points, float cos, float sin, bool invert, int corner);

    // The grid lines of the fill being computed, shared by every sprite (main thread only).
    static std::array<Vector2, 6> mTempPos;
    static std::array<Vector2, 6> mTempUVs;

protected:
    void OnInit() override;
    bool OnUpdate() override;
    void OnFill(Verts& verts, Uvs& uvs, Cols& cols) override;
    void OnDestroy() override;

private:
    void TransferMaterialParameters();
    void DestroyMaterial();
    std::shared_ptr<Toolkit::Texture> FillTexture() const;
    Color32 VertexColor() const;
    float PixelSize() const { return mAtlas ? mAtlas->PixelSize() : 1.0f; }
    void FixedCenterGrid(Vector4 d, Vector4 border, Vector2 center);
    // The record lookup for const readers (it may adopt the record, as reading does).
    std::shared_ptr<Toolkit::UISpriteData> Record() const
    {
        return const_cast<UISprite*>(this)->GetAtlasSprite();
    }

    std::shared_ptr<Toolkit::UIAtlas> mAtlas;
    std::string mSpriteName;
    Type mType = Type::Simple;
    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1;
    bool mInvert = false;
    Flip mFlip = Flip::Nothing;
    bool mPixelPerfect = true;
    bool mFixedCenter = false;
    bool mIgnoreVerticalBorders = false;
    bool mFillCenter = true;
    Pivot mTilePivot = Pivot::BottomLeft;
    bool mTileTextureCentering = true;
    bool mProgressLikeAdvancedFill = false;
    std::shared_ptr<Toolkit::UISpriteData> mSprite;
    Engine::Rect mInnerUV;
    Engine::Rect mCenterUV;
    Engine::Rect mOuterUV;
    bool mSpriteSet = false;
    std::shared_ptr<Toolkit::Shader> mShader;
    std::shared_ptr<Toolkit::Material> mMaterial;
    mutable int32_t mMinWidth = -1;
    mutable int32_t mMinHeight = -1;
};
