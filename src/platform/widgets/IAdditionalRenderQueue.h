#pragma once

#include <cstdint>

namespace Toolkit
{
// A widget with an extra render-queue offset that the draw-call order adds for it.
class IAdditionalRenderQueue
{
public:
    virtual int32_t AdditionalRenderQueue() const = 0;

protected:
    ~IAdditionalRenderQueue() = default;
};
}  // namespace Toolkit
