/*
 * Tweens one component of an object's local scale and can make an enclosing table follow. Each
 * sample is interpolated, passed to setValue and, with updateTable, followed by a new layout of
 * the table.
 */
#include "ui/widgets/TweenScaleAxis.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenScaleX);
TOOLKIT_COMPONENT(TweenScaleY);

void TweenScaleAxis::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenScaleAxis::from);
    fields.Add("to", &TweenScaleAxis::to);
    fields.Add("updateTable", &TweenScaleAxis::updateTable);
}

float TweenScaleAxis::value() const
{
    const Engine::Vector3 s = Owner()->GetTransform().LocalScale();
    return _axis == 0 ? s.x : s.y;
}

void TweenScaleAxis::setValue(float v)
{
    // Compares with the last write, not with the transform, so a scale changed elsewhere is not
    // overwritten by a repeat.
    if (_hasLast && v == lastValue)
        return;
    lastValue = v;
    _hasLast = true;
    Engine::Transform& t = Owner()->GetTransform();
    Engine::Vector3 s = t.LocalScale();
    (_axis == 0 ? s.x : s.y) = v;
    t.SetLocalScale(s);
}

void TweenScaleAxis::OnUpdate(float factor, bool)
{
    setValue(from + (to - from) * factor);
    if (!updateTable)
        return;
    if (!_tableLooked)
    {
        _tableLooked = true;
        // The search begins at the parent, so a table on the object itself is not taken. It runs
        // once, even if it finds nothing.
        Engine::SceneObject* parent = Owner()->Parent();
        mTable = parent ? parent->GetComponentInParent<Toolkit::UITable>(true) : nullptr;
    }
    if (Toolkit::UITable* table = mTable.Get())
        table->Reposition();
    else
        updateTable = false;
}
