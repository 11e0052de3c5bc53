/*
 * Works out where a panel clips and what shows there. FinalClipRegion gives one panel's region in
 * its own space, WorldClipRect intersects the regions up the panel chain in world space, and both
 * IsVisible tests compare against that result. Scrolling leaves transforms alone, so WorldClipRect
 * adds the scroll of the panels above itself. Anchoring runs the other way: OnAnchor turns side
 * positions into a stored base region.
 */
#include "platform/widgets/UIPanel.h"

#include <algorithm>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Display.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIPanel);

void UIPanel::DescribeFields(FieldList& fields)
{
    UIRect::DescribeFields(fields);
    fields.Add("mDepth", &UIPanel::mDepth);
    fields.Add("mAlpha", &UIPanel::mAlpha);
    fields.Add("mClipping", &UIPanel::mClipping);
    fields.Add("mClipRange", &UIPanel::mClipRange);
    fields.Add("mClipOffset", &UIPanel::mClipOffset);
    fields.Add("mClipSoftness", &UIPanel::mClipSoftness);
    fields.Add("noClip", &UIPanel::noClip);
    fields.Add("scrollPosition", &UIPanel::scrollPosition);
}

// The search starts at the parent object, so a panel does not find itself. The null at the top
// ends the loops that walk up the chain.
UIPanel* UIPanel::ParentPanel() const
{
    Engine::SceneObject* parent = Owner()->Parent();
    return parent ? parent->GetComponentInParent<UIPanel>(true) : nullptr;
}

int32_t UIPanel::ClipCount() const
{
    int32_t count = 0;
    for (const UIPanel* p = this; p; p = p->ParentPanel())
    {
        if (p->HasClipping())
            ++count;
    }
    return count;
}

// Negative sizes become 0, which OnAnchor relies on when anchors cross: left 50 and right 30 give
// centre 40 and width 0.
void UIPanel::SetBaseClipRegion(Engine::Vector4 region)
{
    region.z = std::max(region.z, 0.0f);
    region.w = std::max(region.w, 0.0f);
    mClipRange = region;
}

void UIPanel::SetClipOffset(Engine::Vector2 offset)
{
    if (offset.ExactlyEquals(mClipOffset))
        return;
    // Stored before the event is raised, so handlers that read ClipOffset see the new value.
    mClipOffset = offset;
    onClipMove.Invoke(this);
}

Engine::Vector4 UIPanel::FinalClipRegion() const
{
    // ConstrainButDontClip also takes this branch, although HasClipping is false for it: its
    // region is the stored one, not the screen.
    if (mClipping != Clipping::None)
        return {mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y, std::max(mClipRange.z, 0.0f),
                std::max(mClipRange.w, 0.0f)};
    // The screen as the camera that draws this panel's layer sees it, in the panel's space.
    const Engine::Transform& t = Owner()->GetTransform();
    const Camera* camera = nullptr;
    // The loop does not stop at a match, so when several cameras render the layer, the last one in
    // the list is used.
    for (const Camera* c : Camera::AllCameras())
    {
        if (c->RendersLayer(Owner()->Layer()))
            camera = c;
    }
    if (!camera)
    {
        // Without a camera the screen is taken as centred on the world origin, with one world unit
        // per pixel.
        const Engine::Vector3 center = t.InverseTransformPoint({});
        const Engine::Vector3 size = t.InverseTransformVector(
            {static_cast<float>(Display::Width()), static_cast<float>(Display::Height()), 0});
        return {center.x, center.y, std::fabs(size.x), std::fabs(size.y)};
    }
    const Engine::Rect r = camera->PixelRect();
    // The distance along world z from the camera to the panel, so that the two screen corners are
    // projected at the panel's depth.
    const float depth = t.Position().z - camera->Owner()->GetTransform().Position().z;
    const Engine::Vector3 lo = t.InverseTransformPoint(camera->ScreenToWorldPoint({r.x, r.y, depth}));
    const Engine::Vector3 hi =
        t.InverseTransformPoint(camera->ScreenToWorldPoint({r.XMax(), r.YMax(), depth}));
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

void UIPanel::SetScrollPosition(Engine::Vector2 position)
{
    if (position.ExactlyEquals(scrollPosition))
        return;
    scrollPosition = position;
    // Handlers run during the second loop and may destroy widgets, so the list is gathered first
    // as references and each one is resolved again just before its event is raised.
    std::vector<Engine::Ref<UIWidget>> widgets;
    for (UIWidget* widget : Owner()->GetComponentsInChildren<UIWidget>())
        widgets.emplace_back(widget);
    for (const auto& ref : widgets)
    {
        if (UIWidget* widget = ref.Get(); widget && !widget->Scrolled.Empty())
            widget->Scrolled.Invoke(widget, widget->PanelOffset());
    }
}

// Adds the raw values without converting between panel spaces: a scroll of (0, 50) under a parent
// scrolled by (10, 0) gives (10, 50).
Engine::Vector2 UIPanel::TotalScrollOffset(const UIPanel* panel)
{
    Engine::Vector2 total;
    for (const UIPanel* p = panel; p; p = p->ParentPanel())
        total += p->scrollPosition;
    return total;
}

bool UIPanel::WorldClipRect(Engine::Vector4& rect) const
{
    bool clipped = false;
    // Infinite bounds let the first clipping panel set the rectangle; later ones can just shrink
    // it.
    float x0 = -INFINITY, y0 = -INFINITY, x1 = INFINITY, y1 = INFINITY;
    // The loop ends before a no-clip panel's own region is used, so calling this on such a panel
    // returns false.
    for (const UIPanel* p = this; p && !p->noClip; p = p->ParentPanel())
    {
        if (!p->HasClipping())
            continue;
        // What the panels above scroll moves this panel's region.
        Engine::Vector3 shift;
        // Starts above p because a panel's scroll does not move its own region. It goes on past
        // no-clip panels, since those still scroll what is below them.
        for (const UIPanel* above = p->ParentPanel(); above; above = above->ParentPanel())
            shift += above->Owner()->GetTransform().TransformVector(Engine::Vector3(above->scrollPosition));
        const Engine::Vector4 region = p->FinalClipRegion();
        const Engine::Transform& t = p->Owner()->GetTransform();
        const Engine::Vector3 a =
            t.TransformPoint({region.x - region.z / 2, region.y - region.w / 2, 0}) + shift;
        const Engine::Vector3 b =
            t.TransformPoint({region.x + region.z / 2, region.y + region.w / 2, 0}) + shift;
        // The corners may swap under a negative scale, hence the inner min and max. The outer ones
        // intersect: 0..100 with 60..200 leaves 60..100.
        x0 = std::max(x0, std::min(a.x, b.x));
        y0 = std::max(y0, std::min(a.y, b.y));
        x1 = std::min(x1, std::max(a.x, b.x));
        y1 = std::min(y1, std::max(a.y, b.y));
        clipped = true;
    }
    if (!clipped)
        return false;
    // Regions that do not overlap would give an inverted rectangle. With 0..50 and 80..120, x0 is
    // 80 and x1 is 50, so the result collapses to 80..80.
    rect = {x0, y0, std::max(x0, x1), std::max(y0, y1)};
    return true;
}

bool UIPanel::IsVisible(Engine::Vector3 worldPoint) const
{
    Engine::Vector4 r;
    if (!WorldClipRect(r))
        return true;
    // The lower edges count as inside and the upper ones as outside, so an empty rectangle
    // contains no point.
    return worldPoint.x >= r.x && worldPoint.x < r.z && worldPoint.y >= r.y && worldPoint.y < r.w;
}

bool UIPanel::IsVisible(const UIWidget& widget) const
{
    Engine::Vector4 r;
    if (!WorldClipRect(r))
        return true;
    // The overlap test below would accept a widget lying across an empty region: 0..100 against
    // 40..40 passes both comparisons.
    if (r.z <= r.x || r.w <= r.y)
        return false;
    // The corners do not include scrolling, so the offset is added to test the widget where it is
    // drawn.
    const Engine::Vector3 offset = widget.PanelOffset();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& c : widget.WorldCorners())
    {
        minX = std::min(minX, c.x + offset.x);
        minY = std::min(minY, c.y + offset.y);
        maxX = std::max(maxX, c.x + offset.x);
        maxY = std::max(maxY, c.y + offset.y);
    }
    // Strict comparisons: a widget that just touches the edge is not visible.
    return maxX > r.x && minX < r.z && maxY > r.y && minY < r.w;
}

std::array<Engine::Vector3, 4> UIPanel::WorldCorners() const
{
    const Engine::Vector4 region = FinalClipRegion();
    const float x0 = region.x - region.z / 2, x1 = region.x + region.z / 2;
    const float y0 = region.y - region.w / 2, y1 = region.y + region.w / 2;
    const Engine::Transform& t = Owner()->GetTransform();
    return {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y1, 0}), t.TransformPoint({x1, y1, 0}),
            t.TransformPoint({x1, y0, 0})};
}

std::array<Engine::Vector3, 4> UIPanel::GetSides(const Engine::Transform* relativeTo) const
{
    const auto c = WorldCorners();
    // The order is left, top, right, bottom. OnAnchor and UIRect::AnchorValue pick sides by these
    // indices.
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

void UIPanel::OnAnchor()
{
    if (mClipping == Clipping::None)
        return;
    // The anchored sides in the parent's space, then the region in the panel's own space.
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Transform* parent = t.Parent();
    // Sides without a target keep these current values, so anchoring one edge leaves the opposite
    // one in place.
    auto sides = GetSides(parent);
    float left = sides[0].x, right = sides[2].x, bottom = sides[3].y, top = sides[1].y;
    if (leftAnchor.target)
        left = AnchorValue(leftAnchor, 0, true);
    if (rightAnchor.target)
        right = AnchorValue(rightAnchor, 0, false);
    if (bottomAnchor.target)
        bottom = AnchorValue(bottomAnchor, 1, true);
    if (topAnchor.target)
        top = AnchorValue(topAnchor, 1, false);
    auto toLocal = [&](Engine::Vector3 p)
    {
        const Engine::Vector3 world = parent ? parent->TransformPoint(p) : p;
        return t.InverseTransformPoint(world);
    };
    const Engine::Vector3 lo = toLocal({left, bottom, 0});
    const Engine::Vector3 hi = toLocal({right, top, 0});
    // FinalClipRegion adds the clip offset back, so it is taken out here: an anchored centre of
    // 100 with an offset of 20 is stored as 80.
    SetBaseClipRegion(
        {(lo.x + hi.x) / 2 - mClipOffset.x, (lo.y + hi.y) / 2 - mClipOffset.y, hi.x - lo.x, hi.y - lo.y});
}
}  // namespace Toolkit
