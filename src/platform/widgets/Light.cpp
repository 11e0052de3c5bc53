/*
 * Puts a light's intensity and color on the field list, so both can be set by name.
 */
#include "platform/widgets/Light.h"

#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(Light);

void Light::DescribeFields(FieldList& fields)
{
    fields.Add("intensity", &Light::intensity);
    fields.Add("color", &Light::color);
}
}  // namespace Toolkit
