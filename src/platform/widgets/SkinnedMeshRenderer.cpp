/*
 * Adds the mesh to the fields every renderer has, calling the base class explicitly because the
 * function is static.
 */
#include "platform/widgets/SkinnedMeshRenderer.h"

#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::DescribeFields(FieldList& fields)
{
    Renderer::DescribeFields(fields);
    fields.Add("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
}

}  // namespace Toolkit
