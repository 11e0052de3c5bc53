#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIWidget.h"
#include "ui/widgets/EnableEventSender.h"

// Places the children of its object in one row or column of cells, optionally sized by each
// child's widget, shifted by a pivot, and sizes its own widget to the run. It lays out at start
// and whenever a child is enabled or disabled.
class UIWidgetColumn : public Engine::Behaviour
{
public:
    enum class Alignment : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    Alignment AlignmentType = Alignment::Horizontal;
    // TopLeft: no pivot shift.
    Toolkit::UIWidget::Pivot Pivot = Toolkit::UIWidget::Pivot::TopLeft;
    float CellWidth = 200;
    float CellHeight = 200;
    float Spacing = 0;
    bool UseWidgetSize = false;
    bool HideInactive = true;
    bool AdjustParentSize = false;
    bool ApplyNotAlignedPosition = true;
    Event<> OnReposition;

    ~UIWidgetColumn() override;
    static void DescribeFields(Toolkit::FieldList& fields);

    void Reposition();

protected:
    void Start() override;
    void OnDestroy() override { Unsubscribe(); }

private:
    // The run's extent as a signed offset (negative for a column).
    float RepositionByTopLeft();
    void RepositionByPivot(float offset);
    void TryAdjustParentSize(float offset);
    bool Considered(const Engine::SceneObject* child) const;
    void Unsubscribe();

    std::vector<Engine::Ref<EnableEventSender>> _senders;
    Engine::Ref<Toolkit::UIWidget> _widget;
};
