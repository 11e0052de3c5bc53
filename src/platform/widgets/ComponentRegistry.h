#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// A component type known by name to templates and clones: how to add one to an object and
// which fields it serializes.
class ComponentType
{
public:
    ComponentType(std::string name, std::type_index type,
                  std::function<Engine::Component*(Engine::SceneObject&)> create,
                  void (*describe)(FieldList&));

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    // Adds a default-constructed component to the object (null when the object refuses it).
    Engine::Component* Create(Engine::SceneObject& object) const { return _create(object); }
    // Built on first use, after every static registration has run.
    const FieldList& Fields() const;

private:
    std::string _name;
    std::type_index _type;
    std::function<Engine::Component*(Engine::SceneObject&)> _create;
    void (*_describe)(FieldList&);
    mutable std::once_flag _once;
    mutable FieldList _fields;
};

// Every component type that templates may name, registered once in the type's own source with
// TOOLKIT_COMPONENT(Type). A type with fields declares
// `static void DescribeFields(Toolkit::FieldList& fields);`.
class ComponentRegistry
{
public:
    template <class T>
    static bool Register(std::string name)
    {
        void (*describe)(FieldList&) = nullptr;
        if constexpr (requires(FieldList & f) { T::DescribeFields(f); })
            describe = &T::DescribeFields;
        return Add(std::make_unique<ComponentType>(
            std::move(name), std::type_index(typeid(T)),
            [](Engine::SceneObject& object) -> Engine::Component* { return object.AddComponent<T>(); },
            describe));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // The registered type of a live component (its dynamic type).
    static const ComponentType* Of(const Engine::Component& component) { return Find(typeid(component)); }

private:
    // A second registration of a name is refused (logged).
    static bool Add(std::unique_ptr<ComponentType> type);
};
}  // namespace Toolkit

// Registers a component type under its unqualified name; use inside the type's namespace.
#define TOOLKIT_COMPONENT(Type)                                    \
    [[maybe_unused]] static const bool Type##ComponentRegistered = \
        ::Toolkit::ComponentRegistry::Register<Type>(#Type)
