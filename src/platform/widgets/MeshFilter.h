/*
 * A component that only holds a shared mesh and offers it as a field; it draws nothing itself.
 */
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Mesh.h"

namespace Toolkit
{
class MeshFilter : public Engine::Component
{
public:
    std::shared_ptr<Mesh> sharedMesh;
    static void DescribeFields(FieldList& fields);
};
}  // namespace Toolkit
