/*
 * Keeps a widget's rectangle, colour and depth, and rebuilds its vertices when they change.
 * Setters compare, store and mark the widget changed; LateUpdate then calls UpdateGeometry, which
 * has OnFill of the derived widget fill empty buffers. Size changes go through ApplyDimensions,
 * from the setters and from OnAnchor, so the aspect rule and the collider update hold for both.
 * The rectangle is derived from pivot and size in LocalCorners, on which drawing, collider, anchor
 * sides and screen tests build.
 */
#include "platform/widgets/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathEx.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIPanel.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIWidget);

UIWidget::~UIWidget() = default;

void UIWidget::DescribeFields(FieldList& fields)
{
    UIRect::DescribeFields(fields);
    fields.Add("mColor", &UIWidget::mColor);
    fields.Add("mPivot", &UIWidget::mPivot);
    fields.Add("mWidth", &UIWidget::mWidth);
    fields.Add("mHeight", &UIWidget::mHeight);
    fields.Add("mDepth", &UIWidget::mDepth);
    fields.Add("autoResizeBoxCollider", &UIWidget::autoResizeBoxCollider);
    fields.Add("keepAspectRatio", &UIWidget::keepAspectRatio);
    fields.Add("aspectRatio", &UIWidget::aspectRatio);
    fields.Add("mDrawRegion", &UIWidget::mDrawRegion);
}

// The nine pivots are numbered row by row from the top left, while offsets grow upwards. Index 0
// gives (0, 1), 5 gives (1, 0.5) and 8 gives (1, 0). Values outside the range count as the centre.
Engine::Vector2 UIWidget::PivotOffsetOf(Pivot pivot)
{
    const auto index = static_cast<int32_t>(pivot);
    if (index < 0 || index > 8)
        return {0.5f, 0.5f};
    const int column = index % 3;
    const int row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

void UIWidget::ApplyDimensions(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The ratio is width over height, and one of 0 or less counts as 1. Based on width, 200 with
    // ratio 2 gives a height of 100 whatever height was passed.
    const float ratio = aspectRatio > 0 ? aspectRatio : 1.0f;
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth)
        height = MathEx::RoundToInt(width / ratio);
    else if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        width = MathEx::RoundToInt(height * ratio);
    // Compared after the aspect rule, so a request that the rule turns back into the present size
    // triggers no rebuild.
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    OnDimensionsChanged();
}

// When the height is the leading side, the width is first turned into a height, and
// ApplyDimensions derives the width again. Rounding can shift the result: 99 with ratio 4 gives
// height 25 and so width 100.
void UIWidget::SetWidth(int32_t width)
{
    if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        return ApplyDimensions(
            width, MathEx::RoundToInt(std::max(width, 0) / (aspectRatio > 0 ? aspectRatio : 1.0f)));
    ApplyDimensions(width, mHeight);
}

// The mirror case of SetWidth: with the width leading, height 33 and ratio 0.25 give width 8 and
// so height 32.
void UIWidget::SetHeight(int32_t height)
{
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth)
        return ApplyDimensions(
            MathEx::RoundToInt(std::max(height, 0) * (aspectRatio > 0 ? aspectRatio : 1.0f)), height);
    ApplyDimensions(mWidth, height);
}

void UIWidget::SetDimensions(int32_t width, int32_t height)
{
    ApplyDimensions(width, height);
}

void UIWidget::OnDimensionsChanged()
{
    MarkAsChanged();
    if (autoResizeBoxCollider)
        ResizeCollider();
}

void UIWidget::SetPivot(Pivot pivot)
{
    if (pivot == mPivot)
        return;
    // Must be read before mPivot changes. The transform then moves by the difference so that the
    // rectangle stays in place: going from the left edge to the centre of a widget 100 wide moves
    // it 50, or 100 at scale 2.
    const Engine::Vector2 before = PivotOffset();
    const Engine::Vector2 after = PivotOffsetOf(pivot);
    mPivot = pivot;
    Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 shift((after.x - before.x) * static_cast<float>(mWidth),
                                (after.y - before.y) * static_cast<float>(mHeight), 0);
    t.SetLocalPosition(t.LocalPosition() + Engine::Vector3::Scale(shift, t.LocalScale()));
    MarkAsChanged();
    if (autoResizeBoxCollider)
        ResizeCollider();
}

void UIWidget::SetDepth(int32_t depth)
{
    if (depth == mDepth)
        return;
    mDepth = depth;
    MarkAsChanged();
}

int32_t UIWidget::RaycastDepth() const
{
    const UIPanel* panel = Panel();
    // Panel depth outweighs widget depth as long as widget depths differ by less than 1000. Depth
    // 5 in a panel of depth 2 gives 2005.
    return panel ? mDepth + panel->Depth() * 1000 : mDepth;
}

void UIWidget::SetColor(Engine::Color color)
{
    if (color == mColor)
        return;
    mColor = color;
    MarkAsChanged();
}

void UIWidget::SetAlpha(float alpha)
{
    Engine::Color c = mColor;
    c.a = alpha;
    SetColor(c);
}

// Multiplies through the whole chain of parent panels: 0.5 in panels of 0.5 and 0.8 gives 0.2.
float UIWidget::FinalAlpha() const
{
    float alpha = mColor.a;
    for (const UIPanel* panel = Panel(); panel; panel = panel->ParentPanel())
        alpha *= panel->Alpha();
    return alpha;
}

void UIWidget::SetKeepAspectRatio(AspectRatioSource source)
{
    keepAspectRatio = source;
    // Applies the present size again so that the new rule takes effect at once.
    ApplyDimensions(mWidth, mHeight);
}

void UIWidget::SetAspectRatio(float ratio)
{
    aspectRatio = ratio;
    ApplyDimensions(mWidth, mHeight);
}

void UIWidget::SetDrawRegion(Engine::Vector4 region)
{
    if (region == mDrawRegion)
        return;
    mDrawRegion = region;
    MarkAsChanged();
}

// The order is bottom left, top left, top right, bottom right. Callers rely on 0 and 2 being
// opposite corners. The pivot is the origin, so a centred width of 100 spans -50..50.
std::array<Engine::Vector3, 4> UIWidget::LocalCorners() const
{
    const Engine::Vector2 offset = PivotOffset();
    const float x0 = -offset.x * static_cast<float>(mWidth);
    const float y0 = -offset.y * static_cast<float>(mHeight);
    const float x1 = x0 + static_cast<float>(mWidth);
    const float y1 = y0 + static_cast<float>(mHeight);
    return {Engine::Vector3(x0, y0, 0), Engine::Vector3(x0, y1, 0), Engine::Vector3(x1, y1, 0),
            Engine::Vector3(x1, y0, 0)};
}

std::array<Engine::Vector3, 4> UIWidget::WorldCorners() const
{
    auto corners = LocalCorners();
    const Engine::Transform& t = Owner()->GetTransform();
    for (auto& corner : corners)
        corner = t.TransformPoint(corner);
    return corners;
}

// Midpoints in the order left, top, right, bottom, following from the corner order. They stay in
// world space when relativeTo is null.
std::array<Engine::Vector3, 4> UIWidget::GetSides(const Engine::Transform* relativeTo) const
{
    const auto c = WorldCorners();
    std::array<Engine::Vector3, 4> sides = {
        Engine::Vector3::LerpUnclamped(c[0], c[1], 0.5f), Engine::Vector3::LerpUnclamped(c[1], c[2], 0.5f),
        Engine::Vector3::LerpUnclamped(c[2], c[3], 0.5f), Engine::Vector3::LerpUnclamped(c[3], c[0], 0.5f)};
    if (relativeTo)
    {
        for (auto& side : sides)
            side = relativeTo->InverseTransformPoint(side);
    }
    return sides;
}

// The region holds the lower fractions in x, y and the upper ones in z, w. SetDrawRegion stores
// them as given, so they are clamped here.
Engine::Vector4 UIWidget::DrawingDimensions() const
{
    const auto c = LocalCorners();
    const float x0 = c[0].x, y0 = c[0].y, x1 = c[2].x, y1 = c[2].y;
    const Engine::Vector4 r = mDrawRegion;
    return {x0 + (x1 - x0) * MathEx::Clamp01(r.x), y0 + (y1 - y0) * MathEx::Clamp01(r.y),
            x0 + (x1 - x0) * MathEx::Clamp01(r.z), y0 + (y1 - y0) * MathEx::Clamp01(r.w)};
}

// Looked up on every call and not cached, so a widget moved under another panel needs no update
// here.
UIPanel* UIWidget::Panel() const
{
    return Owner() ? Owner()->GetComponentInParent<UIPanel>(true) : nullptr;
}

void UIWidget::RemoveFromPanel()
{
    MarkAsChanged();
}

Engine::Vector3 UIWidget::PanelOffset() const
{
    const UIPanel* panel = Panel();
    if (!panel)
        return {};
    const Engine::Vector2 total = UIPanel::TotalScrollOffset(panel);
    // Converted as a vector, since an offset must not pick up the panel's position.
    return panel->Owner()->GetTransform().TransformVector(Engine::Vector3(total));
}

bool UIWidget::IsVisible() const
{
    if (!IsActiveAndEnabled() || FinalAlpha() < 0.001f)
        return false;
    const UIPanel* panel = Panel();
    return !panel || panel->IsVisible(*this);
}

bool UIWidget::IsOnScreen(const Camera& camera) const
{
    const Engine::Vector3 offset = PanelOffset();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& corner : WorldCorners())
    {
        const Engine::Vector3 v = camera.WorldToViewportPoint(corner + offset);
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // Tests whether the box around the projected corners overlaps the 0..1 viewport. A widget
    // larger than the screen passes although no corner lies inside.
    return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1;
}

bool UIWidget::UpdateGeometry()
{
    if (!mChanged)
        return false;
    // Cleared before OnFill, so a change marked during the fill is kept for the next pass.
    mChanged = false;
    _geometry.Clear();
    OnFill(_geometry.verts, _geometry.uvs, _geometry.cols);
    ++_fillCount;
    mMaterialChanged = false;
    return true;
}

// Only the position is rounded here, with z kept; UITexture adds the size.
void UIWidget::MakePixelPerfect()
{
    Engine::Transform& t = Owner()->GetTransform();
    Engine::Vector3 p = t.LocalPosition();
    p.x = static_cast<float>(MathEx::RoundToInt(p.x));
    p.y = static_cast<float>(MathEx::RoundToInt(p.y));
    t.SetLocalPosition(p);
}

void UIWidget::ResizeCollider()
{
    auto* box = Owner()->GetComponent<BoxCollider>();
    if (!box)
        return;
    const auto c = LocalCorners();
    // The collider follows the full rectangle, not the draw region, and keeps its own depth
    // values.
    box->center = Engine::Vector3((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, box->center.z);
    box->size = Engine::Vector3(static_cast<float>(mWidth), static_cast<float>(mHeight), box->size.z);
}

void UIWidget::Awake()
{
    if (autoResizeBoxCollider)
        ResizeCollider();
}

void UIWidget::OnEnable()
{
    // Forces a refill after enabling, even if no setter was called meanwhile.
    MarkAsChanged();
    UIRect::OnEnable();
}

void UIWidget::OnDisable()
{
    RemoveFromPanel();
}

void UIWidget::Update()
{
    // A derived widget asks for a refill by returning true.
    if (OnUpdate())
        MarkAsChanged();
    UIRect::Update();
}

void UIWidget::LateUpdate()
{
    UpdateGeometry();
}

void UIWidget::OnAnchor()
{
    Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 scale = t.LocalScale();
    // A scale of 0 counts as 1 because the size is divided by it below.
    const float sx = scale.x != 0 ? scale.x : 1.0f;
    const float sy = scale.y != 0 ? scale.y : 1.0f;
    const Engine::Vector2 offset = PivotOffset();
    const Engine::Vector3 pos = t.LocalPosition();
    const float w = static_cast<float>(mWidth) * sx;
    const float h = static_cast<float>(mHeight) * sy;
    // Starts from the present edges in the parent's space. Sides without a target keep these
    // values, so anchoring one side alone stretches the widget instead of moving it.
    float left = pos.x - offset.x * w;
    float right = left + w;
    float bottom = pos.y - offset.y * h;
    float top = bottom + h;
    if (leftAnchor.target)
        left = AnchorValue(leftAnchor, 0, true);
    if (rightAnchor.target)
        right = AnchorValue(rightAnchor, 0, false);
    if (bottomAnchor.target)
        bottom = AnchorValue(bottomAnchor, 1, true);
    if (topAnchor.target)
        top = AnchorValue(topAnchor, 1, false);
    // The pivot goes back to its fraction between the new edges. Edges 0 and 200 with a centred
    // pivot and scale 2 give position 100 and width 100.
    const Engine::Vector3 newPos(static_cast<float>(MathEx::RoundToInt(left + (right - left) * offset.x)),
                                 static_cast<float>(MathEx::RoundToInt(bottom + (top - bottom) * offset.y)),
                                 pos.z);
    const int32_t newWidth = MathEx::RoundToInt((right - left) / sx);
    const int32_t newHeight = MathEx::RoundToInt((top - bottom) / sy);
    if (!newPos.ExactlyEquals(pos))
        t.SetLocalPosition(newPos);
    // Applied last, so a kept aspect ratio can override one of the anchored sizes, and crossed
    // edges end as size 0.
    ApplyDimensions(newWidth, newHeight);
}
}  // namespace Toolkit
