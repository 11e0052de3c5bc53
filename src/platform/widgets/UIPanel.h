#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/UIRect.h"

namespace Toolkit
{
class UIWidget;

// A draw panel: it collects the widgets below it (down to the next panel) and may clip them to
// a region. The clip region is a centre and a size in the panel's space (`mClipRange`), moved
// by `mClipOffset`. A panel's scroll position moves what it draws (its widgets and the panels
// below it) without moving their transforms; it does not move its own clip region.
class UIPanel : public UIRect
{
public:
    enum class Clipping : int32_t
    {
        None = 0,
        TextureMask = 1,
        SoftClip = 3,
        ConstrainButDontClip = 4,
    };

    static void DescribeFields(FieldList& fields);

    int32_t Depth() const { return mDepth; }
    void SetDepth(int32_t depth) { mDepth = depth; }
    float Alpha() const { return mAlpha; }
    void SetAlpha(float alpha) { mAlpha = alpha; }

    Clipping GetClipping() const { return mClipping; }
    void SetClipping(Clipping clipping) { mClipping = clipping; }
    bool HasClipping() const { return mClipping == Clipping::SoftClip || mClipping == Clipping::TextureMask; }
    // Panels with clipping from this one up, this one included.
    int32_t ClipCount() const;
    // Centre x, y and size x, y.
    Engine::Vector4 BaseClipRegion() const { return mClipRange; }
    void SetBaseClipRegion(Engine::Vector4 region);
    Engine::Vector2 ClipOffset() const { return mClipOffset; }
    void SetClipOffset(Engine::Vector2 offset);
    Engine::Vector2 ClipSoftness() const { return mClipSoftness; }
    void SetClipSoftness(Engine::Vector2 softness) { mClipSoftness = softness; }
    // The clip region with its offset; without clipping, the screen in the panel's space.
    Engine::Vector4 FinalClipRegion() const;
    // Clipping of this panel and those above stops at a panel with this set.
    bool NoClip() const { return noClip; }
    void SetNoClip(bool value) { noClip = value; }

    Engine::Vector2 ScrollPosition() const { return scrollPosition; }
    // Raises the Scrolled event of every active widget below when it changes.
    void SetScrollPosition(Engine::Vector2 position);
    // The scroll positions of the panel and every panel above it, added up (null: zero).
    static Engine::Vector2 TotalScrollOffset(const UIPanel* panel);

    UIPanel* ParentPanel() const;

    // The world rectangle (x0, y0, x1, y1) inside the clip regions of this panel and the ones
    // above (up to a no-clip panel), each shifted by the scroll of the panels above it. False
    // when nothing clips. A region of size 0 gives an empty rectangle.
    bool WorldClipRect(Engine::Vector4& rect) const;
    // A world point (as drawn) inside every clip region.
    bool IsVisible(Engine::Vector3 worldPoint) const;
    // Some part of the widget's drawn rectangle inside every clip region.
    bool IsVisible(const UIWidget& widget) const;

    std::array<Engine::Vector3, 4> GetSides(const Engine::Transform* relativeTo) const override;
    std::array<Engine::Vector3, 4> WorldCorners() const override;

    // Raised when the clip offset changes.
    DelegateList<UIPanel*> onClipMove;

protected:
    void OnAnchor() override;

    int32_t mDepth = 0;
    float mAlpha = 1;
    Clipping mClipping = Clipping::None;
    Engine::Vector4 mClipRange{0, 0, 300, 200};
    Engine::Vector2 mClipOffset;
    Engine::Vector2 mClipSoftness{4, 4};
    bool noClip = false;
    Engine::Vector2 scrollPosition;
};
}  // namespace Toolkit
