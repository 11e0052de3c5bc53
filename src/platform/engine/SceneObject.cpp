#include "platform/engine/SceneObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace Engine
{
SceneObject* SceneObject::Create(std::string name, SceneObject* parent)
{
    return World::CreateObject(std::move(name), parent);
}

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject()
{
    // Components go before children, while the name and the rest of the object are still there
    // for their destructors; each is taken out of the list before it is deleted.
    while (!_components.empty())
    {
        auto component = std::move(_components.back());
        _components.pop_back();
        component.reset();
    }
    while (!_children.empty())
    {
        auto child = std::move(_children.back());
        _children.pop_back();
        child.reset();
    }
}

void SceneObject::SetActive(bool active)
{
    World::SetActive(this, active);
}

void SceneObject::SetParent(SceneObject* parent)
{
    World::SetParent(this, parent);
    _transform.MarkHierarchyChanged();
}

SceneObject* SceneObject::Root()
{
    SceneObject* object = this;
    while (object->_parent)
        object = object->_parent;
    return object;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const
{
    for (const SceneObject* object = this; object; object = object->_parent)
    {
        if (object == ancestor)
            return true;
    }
    return false;
}

int32_t SceneObject::SiblingIndex() const
{
    return World::SiblingIndex(this);
}

void SceneObject::SetSiblingIndex(int32_t index)
{
    World::SetSiblingIndex(this, index);
}

SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* current = this;
    size_t start = 0;
    while (true)
    {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty())
            return nullptr;
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children)
        {
            if (child->_name == segment)
            {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        if (slash == std::string_view::npos)
            return const_cast<SceneObject*>(next);
        current = next;
        start = slash + 1;
    }
}

bool SceneObject::Attach(std::unique_ptr<Component> component)
{
    return World::Attach(this, std::move(component));
}
}  // namespace Engine
