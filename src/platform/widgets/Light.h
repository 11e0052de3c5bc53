#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// A light as a state model.
class Light : public Engine::Behaviour
{
public:
    float intensity = 1;
    Engine::Color color = Engine::Color::White();
    static void DescribeFields(FieldList& fields);
};
}  // namespace Toolkit
