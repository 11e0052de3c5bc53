#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// Centres (or left- or right-aligns) the children of its object that carry a widget in one
// row by their widths, every frame.
class NguiChildCentering : public Engine::Behaviour
{
public:
    enum class PivotType : int32_t
    {
        Left = 0,
        Center = 1,
        Right = 2,
    };

    PivotType Pivot = PivotType::Center;
    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Update() override;
};
