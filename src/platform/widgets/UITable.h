#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// Lays the children of its object out in a grid, left to right and top down, each cell as
// large as the widest child of its column and the tallest of its row (the widgets below each
// child measure it). `columns` 0 puts everything in one row. Inactive children are left out
// with hideInactive.
class UITable : public Engine::Behaviour
{
public:
    int32_t columns = 0;
    Engine::Vector2 padding;
    bool hideInactive = true;

    static void DescribeFields(FieldList& fields);

    // Lays out at once.
    void Reposition();
    int32_t RepositionCount() const { return _repositions; }

protected:
    void Start() override { Reposition(); }

private:
    int32_t _repositions = 0;
};
}  // namespace Toolkit
