#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/UISlider.h"
#include "platform/widgets/UIWidget.h"

// A progress bar that drives a second foreground exactly like the first.
class AnimatedProgressBar : public Toolkit::UISlider
{
public:
    Engine::Ref<Toolkit::UIWidget> mFG2;

    static void DescribeFields(Toolkit::FieldList& fields);
    void ForceUpdate() override;
};
