/*
 * Puts the filter's mesh on the field list, so it can be set by name.
 */
#include "platform/widgets/MeshFilter.h"

#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(MeshFilter);

void MeshFilter::DescribeFields(FieldList& fields)
{
    fields.Add("sharedMesh", &MeshFilter::sharedMesh);
}
}  // namespace Toolkit
