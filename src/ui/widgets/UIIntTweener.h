#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/widgets/UITweener.h"
#include "ui/text/UILabel.h"

// An integer tween: from + (to - from) × the factor limited to 0..1, rounded half to even.
class UIIntTweener : public Toolkit::UITweener
{
public:
    int32_t from = 0;
    int32_t to = 0;

    static void DescribeFields(Toolkit::FieldList& fields);

    virtual int32_t value() const = 0;
    virtual void setValue(int32_t v) = 0;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }

protected:
    void OnUpdate(float factor, bool finished) override;
};
