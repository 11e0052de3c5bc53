#include "platform/widgets/SkinnedMeshRenderer.h"

#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(SkinnedMeshRenderer);
TOOLKIT_COMPONENT(MeshFilter);

void SkinnedMeshRenderer::DescribeFields(FieldList& fields)
{
    Renderer::DescribeFields(fields);
    fields.Add("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
}

void MeshFilter::DescribeFields(FieldList& fields)
{
    fields.Add("sharedMesh", &MeshFilter::sharedMesh);
}
}  // namespace Toolkit
