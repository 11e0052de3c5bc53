#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// Base of widgets and panels: a rectangle that can anchor each of its four sides to another
// object. An anchored side sits at `relative` (0 the target's left or bottom edge, 1 its right
// or top edge) plus `absolute` units; a target without a rectangle of its own anchors to its
// position. Sides without a target keep where they are.
class UIRect : public Engine::Behaviour
{
public:
    struct AnchorPoint
    {
        Engine::Ref<Engine::SceneObject> target;
        float relative = 0;
        int32_t absolute = 0;

        AnchorPoint() = default;
        explicit AnchorPoint(float r) : relative(r) {}
        void Set(Engine::SceneObject* t, float r, int32_t a)
        {
            target = t;
            relative = r;
            absolute = a;
        }
    };

    enum class AnchorUpdate : int32_t
    {
        OnEnable = 0,
        OnUpdate = 1,
        OnStart = 2,
    };

    AnchorPoint leftAnchor{0};
    AnchorPoint rightAnchor{1};
    AnchorPoint bottomAnchor{0};
    AnchorPoint topAnchor{1};
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

    static void DescribeFields(FieldList& fields);

    bool IsAnchored() const
    {
        return leftAnchor.target || rightAnchor.target || bottomAnchor.target || topAnchor.target;
    }
    // All four sides on the target's edges, offsets 0 (null: no anchors).
    void SetAnchor(Engine::SceneObject* target);
    // All four sides on the target's edges with the given offsets.
    void SetAnchor(Engine::SceneObject* target, int32_t left, int32_t bottom, int32_t right, int32_t top);
    // Takes the anchor targets as they are now; the next update places the rectangle from them.
    void ResetAnchors() { _anchorFrame = -1; }
    // Places the rectangle from its anchors at once (its targets' anchors first).
    void UpdateAnchors();
    void ResetAndUpdateAnchors()
    {
        ResetAnchors();
        UpdateAnchors();
    }

    // The midpoints of the left, top, right and bottom edges, in the space of `relativeTo`
    // (world space for null).
    virtual std::array<Engine::Vector3, 4> GetSides(const Engine::Transform* relativeTo) const = 0;
    // Bottom-left, top-left, top-right, bottom-right in world space.
    virtual std::array<Engine::Vector3, 4> WorldCorners() const = 0;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    // The anchored sides in the parent's space, for the derived rectangle to take.
    virtual void OnAnchor() {}
    // Runs once at the first Start, and at every enable after it.
    virtual void OnInit() {}
    virtual void OnStart() {}
    // Evaluates one anchor for an axis (x: 0, y: 1) in the parent's space.
    float AnchorValue(const AnchorPoint& anchor, int axis, bool minSide) const;

    bool _started = false;

private:
    int64_t _anchorFrame = -1;
};
}  // namespace Toolkit
