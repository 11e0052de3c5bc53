/*
 * Reads, copies and evaluates the anchors that tie a rectangle's sides to other objects. Start,
 * OnEnable or Update triggers UpdateAnchors according to `updateAnchors`; it settles the targets
 * first and then calls OnAnchor, where the derived class asks AnchorValue for its sides. A frame
 * stamp limits this to one pass per frame unless ResetAnchors clears it.
 */
#include "platform/widgets/UIRect.h"

#include "platform/engine/Time.h"

namespace Toolkit
{
template <>
struct FieldTraits<UIRect::AnchorPoint>
{
    static std::string Kind() { return "anchor"; }
    // { "target": path, "relative": 0..1, "absolute": units }
    static bool Parse(const JsonValue& v, Resolved<UIRect::AnchorPoint>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::Object, "an anchor object", ctx))
            return false;
        // Members may be left out: without "target" the reference stays empty and the side is not
        // anchored.
        Resolved<Engine::Ref<Engine::SceneObject>> target = Constant(Engine::Ref<Engine::SceneObject>());
        float relative = 0;
        int32_t absolute = 0;
        for (const auto& [key, value] : v.members)
        {
            if (key == "target")
            {
                if (!FieldTraits<Engine::Ref<Engine::SceneObject>>::Parse(value, target, ctx))
                    return false;
            }
            else if (key == "relative" && value.IsNumber())
                relative = static_cast<float>(value.number);
            else if (key == "absolute" && value.IsNumber() && value.isInteger && value.integer >= INT32_MIN &&
                     value.integer <= INT32_MAX)
                absolute = static_cast<int32_t>(value.integer);
            else
            {
                // An unknown key, a value of the wrong type, or an "absolute" that is fractional
                // or outside the int32 range rejects the whole anchor.
                ctx.error = "bad anchor member \"" + key + "\"";
                return false;
            }
        }
        // The target can be looked up only once a resolver is supplied, so the result is a
        // function that builds the point then. The numbers are already final and are captured by
        // value.
        out = [target, relative, absolute](const RefResolver& resolver)
        {
            UIRect::AnchorPoint point;
            point.target = target(resolver);
            point.relative = relative;
            point.absolute = absolute;
            return point;
        };
        return true;
    }
    static UIRect::AnchorPoint Copy(const UIRect::AnchorPoint& v, const RefMap& map)
    {
        UIRect::AnchorPoint copy = v;
        // The plain copy still refers to the source's target; the map lets the reference's own
        // Copy replace it where needed.
        copy.target = FieldTraits<Engine::Ref<Engine::SceneObject>>::Copy(v.target, map);
        return copy;
    }
};

void UIRect::DescribeFields(FieldList& fields)
{
    fields.Add("leftAnchor", &UIRect::leftAnchor);
    fields.Add("rightAnchor", &UIRect::rightAnchor);
    fields.Add("bottomAnchor", &UIRect::bottomAnchor);
    fields.Add("topAnchor", &UIRect::topAnchor);
    fields.Add("updateAnchors", &UIRect::updateAnchors);
}

void UIRect::SetAnchor(Engine::SceneObject* target)
{
    leftAnchor.Set(target, 0, 0);
    rightAnchor.Set(target, 1, 0);
    bottomAnchor.Set(target, 0, 0);
    topAnchor.Set(target, 1, 0);
    ResetAnchors();
}

void UIRect::SetAnchor(Engine::SceneObject* target, int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    leftAnchor.Set(target, 0, left);
    rightAnchor.Set(target, 1, right);
    bottomAnchor.Set(target, 0, bottom);
    topAnchor.Set(target, 1, top);
    ResetAnchors();
}

// The anchor must have a target, which OnAnchor in UIPanel checks before calling.
float UIRect::AnchorValue(const AnchorPoint& anchor, int axis, bool minSide) const
{
    (void)minSide;
    Engine::SceneObject* target = anchor.target.Get();
    const Engine::Transform* parent = Owner()->GetTransform().Parent();
    if (auto* rect = target->GetComponent<UIRect>(); rect && rect != this)
    {
        const auto sides = rect->GetSides(parent);
        const float lo = axis == 0 ? sides[0].x : sides[3].y;
        const float hi = axis == 0 ? sides[2].x : sides[1].y;
        // With sides at 100 and 300, relative 0.5 and absolute -10 give 100 + 200 * 0.5 - 10 =
        // 190.
        return lo + (hi - lo) * anchor.relative + static_cast<float>(anchor.absolute);
    }
    // Anchored to its own object, the rectangle measures from its own current sides.
    if (target == Owner())
    {
        const auto sides = GetSides(parent);
        const float lo = axis == 0 ? sides[0].x : sides[3].y;
        const float hi = axis == 0 ? sides[2].x : sides[1].y;
        return lo + (hi - lo) * anchor.relative + static_cast<float>(anchor.absolute);
    }
    // A bare position has no extent, so `relative` plays no part here.
    const Engine::Vector3 world = target->GetTransform().Position();
    const Engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    return (axis == 0 ? local.x : local.y) + static_cast<float>(anchor.absolute);
}

void UIRect::UpdateAnchors()
{
    const int64_t frame = Engine::Time::FrameCount();
    if (_anchorFrame == frame)
        return;
    // Stamped before visiting the targets, so two rectangles anchored to each other do not recurse
    // forever: the second visit finds the current frame and returns.
    _anchorFrame = frame;
    // Targets first, so a chain of anchors settles in one frame.
    for (const AnchorPoint* anchor : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor})
    {
        if (Engine::SceneObject* target = anchor->target.Get())
        {
            if (auto* rect = target->GetComponent<UIRect>(); rect && rect != this && rect->IsAnchored())
                rect->UpdateAnchors();
        }
    }
    if (IsAnchored())
        OnAnchor();
}

void UIRect::Start()
{
    // From here on OnEnable runs OnInit too. Before the first Start it skips it, so initialisation
    // does not happen twice.
    _started = true;
    OnInit();
    OnStart();
    if (updateAnchors == AnchorUpdate::OnStart && IsAnchored())
    {
        // Another rectangle anchored to this one may already have updated it this frame; clearing
        // the stamp makes the next call run anyway.
        ResetAnchors();
        UpdateAnchors();
    }
}

void UIRect::OnEnable()
{
    if (_started)
        OnInit();
    if (updateAnchors == AnchorUpdate::OnEnable && IsAnchored())
    {
        ResetAnchors();
        UpdateAnchors();
    }
}

void UIRect::Update()
{
    if (updateAnchors == AnchorUpdate::OnUpdate && IsAnchored())
        UpdateAnchors();
}
}  // namespace Toolkit
