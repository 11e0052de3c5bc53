#pragma once

#include <cstdint>

#include "platform/widgets/IAdditionalRenderQueue.h"
#include "platform/widgets/UITexture.h"

// A texture widget with an extra render-queue offset for the draw-call order.
class UIAdditionalRenderQueueTexture : public Toolkit::UITexture, public Toolkit::IAdditionalRenderQueue
{
public:
    static void DescribeFields(Toolkit::FieldList& fields);
    int32_t AdditionalRenderQueue() const override { return mAdditionalRenderQueue; }

private:
    int32_t mAdditionalRenderQueue = 0;
};
