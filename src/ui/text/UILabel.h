#pragma once

#include <cstdint>

#include "platform/widgets/UIWidget.h"

// The game's label widget; what exists of it so far is its font size.
class UILabelBase : public Toolkit::UIWidget
{
public:
    static void DescribeFields(Toolkit::FieldList& fields);

    int32_t fontSize() const { return mFontSize; }
    void SetFontSize(int32_t size);

protected:
    int32_t mFontSize = 16;
};

class UILabel : public UILabelBase
{
};
