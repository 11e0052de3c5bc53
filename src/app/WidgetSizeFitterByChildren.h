#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/UIWidget.h"

// Stretches the widget on its object from the top of its first child to the bottom of its
// last, whenever the number of children changes.
class WidgetSizeFitterByChildren : public Engine::Behaviour
{
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::SceneObject> _transform;
    Engine::Ref<Toolkit::UIWidget> _widget;
    int32_t _childCount = 0;
};
