#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Component;
class Object;
class SceneObject;

// The one scene of the process: it owns the root objects and runs the lifecycle of every
// component. A static-state reset destroys everything at once, without hooks.
//
// Lifecycle of a component:
// - Awake, once, when it is first on an object active in the hierarchy: inside AddComponent when
//   the object is active then, otherwise at the object's first activation. Awake comes even for
//   a disabled Behaviour.
// - OnEnable right after Awake, and again on every later transition to active-and-enabled
//   (SetEnabled(true), or the object becoming active in the hierarchy through SetActive or
//   SetParent). On one object, each component gets Awake and OnEnable before the next component;
//   on activation, objects are visited parent first, then children in order.
// - Start, once, in the Start phase of the first frame that begins after its first OnEnable,
//   provided it is still active and enabled then (otherwise at the next such frame after it is
//   enabled again). A component created during a frame (in any phase, the Start phase included)
//   therefore gets no Start, Update or LateUpdate in that frame.
// - Update and LateUpdate in each frame while active and enabled once Start has run, in the
//   order the components were created.
// - OnDisable on every transition out of active-and-enabled (SetEnabled(false), the object or
//   an ancestor deactivated or moved under an inactive parent, destruction); a Behaviour's
//   routines are stopped right after its OnDisable. Deactivation visits parent first.
// - Destruction (deferred at the end of the frame, or DestroyImmediate) of an object with its
//   subtree: first OnDisable on every component that was active and enabled, then OnDestroy on
//   every component that had Awake, each pass parent first and in component order; then Refs
//   read null and the memory goes. Hooks that run during destruction may not add components to,
//   or reparent, the dying objects (refused and logged).
// - After Destroy marks an object or component it gets no hook until its destruction (which
//   still delivers OnDisable, when it was active and enabled at the mark, and OnDestroy); its
//   routines are stopped at the mark. SetActive and SetEnabled on it change the flags only.
// - OnApplicationPause and OnApplicationFocus go to every component that had Awake, is on an
//   object active in the hierarchy and is not marked (a disabled Behaviour too);
//   OnApplicationQuit to every component that had Awake and is not marked. All in creation order;
//   components created during the delivery don't get it.
// Memory of an object destroyed while the engine is calling user code (a hook, a routine) is
// kept until that outermost call returns, so code that destroys its own object can return safely.
class World
{
public:
    static std::vector<SceneObject*> RootObjects();
    // Live scene objects, and components, marked ones included.
    static size_t ObjectCount();
    static size_t ComponentCount();

    // An object active in the hierarchy by name, or by '/'-separated path of names whose first
    // name may be any active object ("/a/b": a root); parents first, roots in order.
    static SceneObject* Find(std::string_view nameOrPath);
    // The first active object with the tag (parents first, roots in order).
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    // In the order the components were created; components on inactive objects only when
    // `includeInactive`.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false)
    {
        for (Component* component : Components())
        {
            if (Findable(component, includeInactive))
            {
                if (T* found = dynamic_cast<T*>(component))
                    return found;
            }
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false)
    {
        std::vector<T*> result;
        for (Component* component : Components())
        {
            if (Findable(component, includeInactive))
            {
                if (T* found = dynamic_cast<T*>(component))
                    result.push_back(found);
            }
        }
        return result;
    }

    // Destroys every object at once without delivering any hook (routines are stopped): the
    // static-state reset.
    static void DestroyAll();

private:
    friend class Object;
    friend class SceneObject;
    friend class Behaviour;
    friend class FrameLoop;
    friend class Application;
    friend class RoutineHost;
    friend class RoutineScheduler;

    // Around every call into user code: memory of objects destroyed inside is freed when the
    // outermost scope ends.
    class DispatchScope
    {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    static const std::vector<Component*>& Components();
    static bool Findable(const Component* component, bool includeInactive);

    static SceneObject* CreateObject(std::string name, SceneObject* parent);
    static bool Attach(SceneObject* object, std::unique_ptr<Component> component);
    static void SetActive(SceneObject* object, bool active);
    static void SetParent(SceneObject* object, SceneObject* parent);
    static void SetSiblingIndex(SceneObject* object, int index);
    static int SiblingIndex(const SceneObject* object);
    static void SetEnabled(Component* component, bool enabled);
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

    // Frame phases.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunDeferredDestroys();
    static void EndFrame();

    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    // Internal steps of the lifecycle.
    static void RefreshActive(SceneObject* object);
    static void Awaken(Component* component);
    static void Enable(Component* component);
    static void Disable(Component* component);
    static void StopRoutines(Component* component);
    static void MarkObject(SceneObject* object);
    static void MarkComponent(Component* component);
    static void DestroyObjectNow(SceneObject* object);
    static void DestroyComponentNow(Component* component);
    static void Unregister(Component* component);
    static std::unique_ptr<SceneObject> Detach(SceneObject* object);
    static std::vector<std::unique_ptr<SceneObject>>& Siblings(const SceneObject* object);
    static void Propagate(SceneObject* object, bool active, std::vector<Component*>& affected);
    static void CollectForDestroy(SceneObject* object, std::vector<SceneObject*>& objects,
                                  std::vector<Component*>& components);
    static void Broadcast(bool activeOnly, void (*deliver)(Component*, bool), bool value);
    static SceneObject* FirstActive(const std::function<bool(SceneObject*)>& match);
    static SceneObject* ResolveActive(SceneObject* object, std::string_view path);
    static void Compact();
};
}  // namespace Engine
