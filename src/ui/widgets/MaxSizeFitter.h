#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIWidget.h"

// Sizes the widget on its object to the largest of its content widgets, late in each frame.
class MaxSizeFitter : public Engine::Behaviour
{
public:
    bool FitToMaxWidth = false;
    bool FitToMaxHeight = false;
    std::vector<Engine::Ref<Toolkit::UIWidget>> ContentWidgets;

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Awake() override { _selfWidget = GetComponent<Toolkit::UIWidget>(); }
    void LateUpdate() override;

private:
    Engine::Ref<Toolkit::UIWidget> _selfWidget;
};
