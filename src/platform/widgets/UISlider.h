#pragma once

#include "platform/widgets/IEventReceiver.h"
#include "platform/widgets/UIProgressBar.h"

namespace Toolkit
{
// A progress bar the player can set: pressing or dragging on it moves the value to the point
// under the pointer.
class UISlider : public UIProgressBar, public IEventReceiver
{
public:
    void OnPress(bool pressed) override;
    void OnDrag(Engine::Vector2 delta) override;

private:
    void SetFromPointer();
};
}  // namespace Toolkit
