#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/DelegateList.h"
#include "platform/widgets/IEventReceiver.h"

namespace Toolkit
{
// Raises its lists for what the event camera tells its object, and takes forwarded drags.
class UIEventListener : public Engine::Behaviour, public IEventReceiver
{
public:
    DelegateList<Engine::SceneObject*> onClick;
    DelegateList<Engine::SceneObject*, bool> onPress;
    DelegateList<Engine::SceneObject*, Engine::Vector2> onDrag;
    DelegateList<Engine::SceneObject*, float> onScroll;
    DelegateList<Engine::SceneObject*, bool> onHover;
    DelegateList<Engine::SceneObject*, bool> onSelect;

    // The listener on the object, added when missing.
    static UIEventListener* Get(Engine::SceneObject& object);

    void OnClick() override { onClick.Invoke(Owner()); }
    void OnPress(bool pressed) override { onPress.Invoke(Owner(), pressed); }
    void OnDrag(Engine::Vector2 delta) override { onDrag.Invoke(Owner(), delta); }
    void OnScroll(float delta) override { onScroll.Invoke(Owner(), delta); }
    void OnHover(bool over) override { onHover.Invoke(Owner(), over); }
    void OnSelect(bool selected) override { onSelect.Invoke(Owner(), selected); }
};
}  // namespace Toolkit
