#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UIProgressBar.h"
#include "platform/widgets/UIWidget.h"

// A cap widget that follows the end of a slider's fill, showing only the part of itself
// beyond the fill's start.
class SliderEndView : public Engine::Behaviour
{
public:
    Engine::Ref<Toolkit::UIProgressBar> ProgressBar;
    Engine::Ref<Toolkit::UIWidget> ProgressBarFiller;
    float _xoffset = 2;

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Toolkit::UIWidget> widget;
    float _lastValue = 0;
};
