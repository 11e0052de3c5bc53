/*
 * A renderer that carries its own mesh, where a MeshRenderer has no mesh field.
 */
#pragma once

#include <memory>

#include "platform/widgets/Mesh.h"
#include "platform/widgets/Renderer.h"

namespace Toolkit
{
class SkinnedMeshRenderer : public Renderer
{
public:
    std::shared_ptr<Mesh> sharedMesh;
    static void DescribeFields(FieldList& fields);
};

}  // namespace Toolkit
