#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Engine
{
class RoutineHost;

// A part of a scene object. Components are created with SceneObject::AddComponent and receive
// the engine's hooks, overridden as needed; the order in which they come is in World.h. A hook
// that throws is logged as an exception and the engine goes on. A plain Component counts as
// always enabled; Behaviour adds the enabled flag and routines.
class Component : public Object
{
public:
    ~Component() override;

    SceneObject* Owner() const { return _owner; }
    const std::string& Name() const { return _owner->Name(); }
    const std::string& Tag() const { return _owner->Tag(); }
    bool CompareTag(std::string_view tag) const { return _owner->CompareTag(tag); }

    // The object is active in the hierarchy and (for a Behaviour) the component is enabled.
    bool IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }
    // Destroy has been called on it or its object; it is destroyed at the end of the frame.
    bool IsDestroyMarked() const { return _destroyMarked; }

    template <class T>
    T* GetComponent() const
    {
        return _owner->GetComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        return _owner->GetComponents<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        return _owner->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        return _owner->GetComponentInParent<T>(includeInactive);
    }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class Behaviour;
    friend class SceneObject;

    SceneObject* _owner = nullptr;
    RoutineHost* _routineHost = nullptr;  // set by Behaviour
    size_t _worldIndex = 0;
    bool _enabled = true;
    bool _awakeCalled = false;
    bool _enabledNotified = false;  // OnEnable delivered and OnDisable not yet
    bool _startQueued = false;
    bool _startCalled = false;
    bool _destroyMarked = false;
    bool _destroying = false;
};
}  // namespace Engine
