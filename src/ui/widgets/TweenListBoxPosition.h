#pragma once

#include "platform/widgets/UITweener.h"
#include "ui/controls/UIListBox.h"

// The integer scroll position of the list box on the object (clamped, rounded half to even);
// played forward, it starts from where the list stands (with fromCurrentPosition) and ends
// exactly at `to`.
class TweenListBoxPosition : public Toolkit::UITweener
{
public:
    UIListBox::Position from;
    UIListBox::Position to;
    bool fromCurrentPosition = true;

    static void DescribeFields(Toolkit::FieldList& fields);
    void PlayForward() override;
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    void SetCurrentValueToStart() override;
    void SetCurrentValueToEnd() override;

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    void Write(UIListBox& list, UIListBox::Position position);

    bool _needInit = false;
    UIListBox::Position _lastValue;
    bool _hasLast = false;
};
