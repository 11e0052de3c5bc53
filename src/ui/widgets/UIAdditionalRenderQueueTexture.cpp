/*
 * Registers the widget and adds its render-queue offset to the field list after the fields of the
 * base texture.
 */
#include "ui/widgets/UIAdditionalRenderQueueTexture.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIAdditionalRenderQueueTexture);

void UIAdditionalRenderQueueTexture::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITexture::DescribeFields(fields);
    fields.Add("mAdditionalRenderQueue", &UIAdditionalRenderQueueTexture::mAdditionalRenderQueue);
}
