#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/UIRect.h"

namespace Toolkit
{
class Camera;
class UIPanel;

// The geometry a widget last built: one quad per four vertices, in the widget's own space.
struct WidgetGeometry
{
    std::vector<Engine::Vector3> verts;
    std::vector<Engine::Vector2> uvs;
    std::vector<Engine::Color32> cols;
    void Clear()
    {
        verts.clear();
        uvs.clear();
        cols.clear();
    }
    size_t QuadCount() const { return verts.size() / 4; }
};

// A rectangle of the interface: an integer width and height around one of nine pivots, a
// depth that orders it among the widgets of its panel, a colour with alpha, and the anchors of
// UIRect. Nothing is drawn: the widget builds its geometry (OnFill) into a buffer whenever it
// changed, so the numbers can be checked.
//
// Sizes: a negative width or height is taken as 0; a size of 0 is allowed and gives an empty
// rectangle. With an aspect rule the other side follows (BasedOnWidth: height = width /
// aspect; BasedOnHeight: width = height × aspect); an aspect of 0 or less is taken as 1.
class UIWidget : public UIRect
{
public:
    enum class Pivot : int32_t
    {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    };

    enum class AspectRatioSource : int32_t
    {
        Free = 0,
        BasedOnWidth = 1,
        BasedOnHeight = 2,
    };

    ~UIWidget() override;

    static void DescribeFields(FieldList& fields);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetDimensions(int32_t width, int32_t height);
    Engine::Vector2 LocalSize() const { return {static_cast<float>(mWidth), static_cast<float>(mHeight)}; }
    virtual int32_t MinWidth() const { return 1; }
    virtual int32_t MinHeight() const { return 1; }

    Pivot GetPivot() const { return mPivot; }
    // Keeps the rectangle where it is on screen.
    void SetPivot(Pivot pivot);
    // The fraction of the rectangle left of and below the pivot: x 0, 0.5, 1 for the left,
    // centre and right columns, y 1, 0.5, 0 for the top, middle and bottom rows.
    Engine::Vector2 PivotOffset() const { return PivotOffsetOf(mPivot); }
    static Engine::Vector2 PivotOffsetOf(Pivot pivot);

    int32_t Depth() const { return mDepth; }
    void SetDepth(int32_t depth);
    // The depth the event camera sorts hits by: the panel's depth × 1000 + the widget's.
    int32_t RaycastDepth() const;

    Engine::Color GetColor() const { return mColor; }
    void SetColor(Engine::Color color);
    float Alpha() const { return mColor.a; }
    void SetAlpha(float alpha);
    // Alpha times the alpha of every panel above.
    float FinalAlpha() const;

    AspectRatioSource KeepAspectRatio() const { return keepAspectRatio; }
    void SetKeepAspectRatio(AspectRatioSource source);
    float AspectRatio() const { return aspectRatio; }
    void SetAspectRatio(float ratio);

    // Four fractions (x0, y0, x1, y1) of the rectangle that is drawn; (0, 0, 1, 1) the whole.
    Engine::Vector4 DrawRegion() const { return mDrawRegion; }
    void SetDrawRegion(Engine::Vector4 region);

    // Bottom-left, top-left, top-right, bottom-right in the widget's own space.
    std::array<Engine::Vector3, 4> LocalCorners() const;
    std::array<Engine::Vector3, 4> WorldCorners() const override;
    std::array<Engine::Vector3, 4> GetSides(const Engine::Transform* relativeTo) const override;
    // The drawn rectangle (x0, y0, x1, y1) in the widget's space: the corners with the draw
    // region applied.
    virtual Engine::Vector4 DrawingDimensions() const;
    // (left, bottom, right, top) border of nine-slice widgets; zero here.
    virtual Engine::Vector4 Border() const { return {}; }
    virtual std::shared_ptr<Material> GetMaterial() const { return nullptr; }
    virtual std::shared_ptr<Texture> MainTexture() const
    {
        auto material = GetMaterial();
        return material ? material->MainTexture() : nullptr;
    }

    // The nearest panel above (the widget's own object included).
    UIPanel* Panel() const;
    void RemoveFromPanel();
    // The sum of the scroll positions of the panel and the panels above it, in world space:
    // how far the panels draw the widget from its transform.
    Engine::Vector3 PanelOffset() const;
    // Raised by the panel when that offset changes: (widget, new offset).
    DelegateList<UIWidget*, Engine::Vector3> Scrolled;

    // Active and enabled, visible by alpha, and inside the clip regions of its panels.
    bool IsVisible() const;
    // Whether any part of the rectangle lies inside the camera's view (the screen).
    bool IsOnScreen(const Camera& camera) const;

    // Rebuilds the geometry on the next update.
    void MarkAsChanged() { mChanged = true; }
    bool HasChanged() const { return mChanged; }
    void MarkMaterialChanged() { mMaterialChanged = true; }
    bool MaterialChanged() const { return mMaterialChanged; }
    // Builds the geometry now when the widget changed; true when it did.
    bool UpdateGeometry();
    const WidgetGeometry& Geometry() const { return _geometry; }
    // How many times the geometry was rebuilt.
    int32_t FillCount() const { return _fillCount; }

    // Sets the size to the natural size of what is drawn (nothing here).
    virtual void MakePixelPerfect();
    // Fits a box collider on the same object to the rectangle.
    void ResizeCollider();
    bool autoResizeBoxCollider = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnAnchor() override;
    // Called every frame before the anchors; true when the widget changed.
    virtual bool OnUpdate() { return false; }
    virtual void OnFill(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
                        std::vector<Engine::Color32>& cols)
    {
        (void)verts;
        (void)uvs;
        (void)cols;
    }
    virtual void OnDimensionsChanged();

    Engine::Color mColor = Engine::Color::White();
    Pivot mPivot = Pivot::Center;
    int32_t mWidth = 100;
    int32_t mHeight = 100;
    int32_t mDepth = 0;
    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1;
    Engine::Vector4 mDrawRegion{0, 0, 1, 1};
    bool mChanged = true;
    bool mMaterialChanged = true;

private:
    void ApplyDimensions(int32_t width, int32_t height);

    WidgetGeometry _geometry;
    int32_t _fillCount = 0;
};
}  // namespace Toolkit
