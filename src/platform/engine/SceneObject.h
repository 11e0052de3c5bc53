#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Engine
{
class Component;

// An object of the scene: a name, a tag, a layer, an active flag, a parent with ordered
// children, and the components that give it behaviour. Created with Create; owned by its
// parent, or by the World when it is a root. Lifecycle rules are in World.h.
class SceneObject final : public Object
{
public:
    // A new active object, the last child of `parent` (or the last root). Null, and logged, when
    // the parent is being destroyed.
    static SceneObject* Create(std::string name = "New Game Object", SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // "Untagged" until set.
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int32_t Layer() const { return _layer; }
    void SetLayer(int32_t layer) { _layer = layer; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    // Moves the object to the end of `parent`'s children (null: to the end of the roots).
    // Refused (logged) when `parent` is the object itself or one of its descendants, or when
    // either is being destroyed. Moving under a parent marked for destruction marks the object.
    void SetParent(SceneObject* parent);
    SceneObject* Root();
    bool IsChildOf(const SceneObject* ancestor) const;  // true for the object itself

    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const
    {
        return index < _children.size() ? _children[index].get() : nullptr;
    }
    // Index among its siblings (the roots, for a root).
    int32_t SiblingIndex() const;
    // Clamped to the sibling range.
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    // The descendant at a '/'-separated path of child names, looking through inactive objects
    // too; the first child of a matching name is taken at each step. Null when there is none.
    SceneObject* Find(std::string_view path) const;

    // Adds a component constructed from `args`. On an object active in the hierarchy the
    // component gets Awake and then (when enabled) OnEnable before this returns; on an inactive
    // one, both wait for the first activation. Null when the component is destroyed during those
    // hooks, and (logged) when this object is being destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        return Attach(std::move(component)) ? raw : nullptr;
    }

    // Components on this object, in the order they were added.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& component : _components)
        {
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const auto& component : _components)
        {
            if (auto* found = dynamic_cast<T*>(component.get()))
                result.push_back(found);
        }
        return result;
    }
    // This object first, then its descendants depth first; only objects active in the
    // hierarchy unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* found = GetComponent<T>())
            return found;
        for (const auto& child : _children)
        {
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren(includeInactive, result);
        return result;
    }
    // This object first, then its ancestors; only objects active in the hierarchy unless
    // `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const SceneObject* object = this; object; object = object->_parent)
        {
            if (!includeInactive && !object->_activeInHierarchy)
                continue;
            if (T* found = object->GetComponent<T>())
                return found;
        }
        return nullptr;
    }

    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const
    {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

    // Destroy has been called on it or an ancestor; it is destroyed at the end of the frame.
    bool IsDestroyMarked() const { return _destroyMarked; }

private:
    friend class World;

    explicit SceneObject(std::string name);
    bool Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& result) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& component : _components)
        {
            if (auto* found = dynamic_cast<T*>(component.get()))
                result.push_back(found);
        }
        for (const auto& child : _children)
            child->CollectInChildren(includeInactive, result);
    }

    std::string _name;
    std::string _tag = "Untagged";
    int32_t _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyMarked = false;
    bool _destroying = false;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{*this};
};
}  // namespace Engine
