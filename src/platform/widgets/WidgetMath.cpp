/*
 * Turns widget colours and rectangles into vertex data, measures the box around a subtree of
 * widgets, and shifts rectangles by whole units. Both bounds functions go through one
 * corner-collecting template and differ in the mapping they pass: one takes world corners into a
 * transform's local space, the other leaves them as they are.
 */
#include "platform/widgets/WidgetMath.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/UIRect.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit::WidgetMath
{
Engine::Color32 ToColor32(Engine::Color color)
{
    auto channel = [](float v)
    {
        // Clamping first keeps the product within 0..255, the range of the narrowing cast; 0.5
        // gives 127.5, which rounds to the even 128.
        return static_cast<uint8_t>(MathEx::RoundToInt(MathEx::Clamp01(v) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void AddQuad(std::vector<Engine::Vector3>& verts, std::vector<Engine::Vector2>& uvs,
             std::vector<Engine::Color32>& cols, Engine::Vector4 v, Engine::Vector4 u, Engine::Color32 color)
{
    verts.emplace_back(v.x, v.y, 0);
    verts.emplace_back(v.x, v.w, 0);
    verts.emplace_back(v.z, v.w, 0);
    verts.emplace_back(v.z, v.y, 0);
    uvs.emplace_back(u.x, u.y);
    uvs.emplace_back(u.x, u.w);
    uvs.emplace_back(u.z, u.w);
    uvs.emplace_back(u.z, u.y);
    for (int i = 0; i < 4; ++i)
        cols.push_back(color);
}

namespace
{
template <class ToSpace>
Engine::Bounds Enclose(const Engine::SceneObject& content, bool considerInactive, ToSpace toSpace)
{
    bool any = false;
    Engine::Bounds bounds;
    for (const UIWidget* widget : content.GetComponentsInChildren<UIWidget>(considerInactive))
    {
        if (!considerInactive && !widget->Enabled())
            continue;
        for (const auto& corner : widget->WorldCorners())
        {
            const Engine::Vector3 p = toSpace(corner);
            if (!any)
            {
                // The first corner starts the box at zero size. Encapsulating into the default box
                // would pull in the origin, so widgets spanning x 10..20 would measure 0..20.
                bounds = Engine::Bounds(p, {});
                any = true;
            }
            else
                bounds.Encapsulate(p);
        }
    }
    return bounds;
}
}  // namespace

Engine::Bounds CalculateRelativeWidgetBounds(const Engine::Transform& relativeTo,
                                             const Engine::SceneObject& content, bool considerInactive)
{
    const Engine::Matrix4x4 toLocal = relativeTo.WorldToLocalMatrix();
    return Enclose(content, considerInactive, [&](Engine::Vector3 p) { return toLocal.MultiplyPoint3x4(p); });
}

Engine::Bounds CalculateAbsoluteWidgetBounds(const Engine::SceneObject& content)
{
    return Enclose(content, false, [](Engine::Vector3 p) { return p; });
}

void MoveRect(UIRect& rect, float x, float y)
{
    // The position and the anchor offsets take the same rounded step, so 2.6 moves both by 3 and
    // they cannot drift apart.
    const int32_t ix = MathEx::RoundToInt(x);
    const int32_t iy = MathEx::RoundToInt(y);
    Engine::Transform& t = rect.Owner()->GetTransform();
    t.SetLocalPosition(t.LocalPosition() +
                       Engine::Vector3(static_cast<float>(ix), static_cast<float>(iy), 0));
    // Opposite sides get an equal shift, which leaves the anchored width and height unchanged.
    if (rect.leftAnchor.target)
        rect.leftAnchor.absolute += ix;
    if (rect.rightAnchor.target)
        rect.rightAnchor.absolute += ix;
    if (rect.bottomAnchor.target)
        rect.bottomAnchor.absolute += iy;
    if (rect.topAnchor.target)
        rect.topAnchor.absolute += iy;
}
}  // namespace Toolkit::WidgetMath
