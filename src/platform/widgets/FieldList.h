#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/widgets/FieldTraits.h"

namespace Toolkit
{
// Applies one converted template value to a component of an instance.
using FieldSetter = std::function<void(Engine::Component&, const RefResolver&)>;

// One serialized field of a component type: its name, its kind, how a template value is read
// into it and how it is copied to a clone.
struct FieldInfo
{
    std::string name;
    std::string kind;
    // Converts a template value once; false with ctx.error when it does not fit the kind.
    std::function<bool(const JsonValue&, FieldSetter&, ParseContext&)> parse;
    // Copies the value from one component to another of the same type, remapping references.
    std::function<void(const Engine::Component& from, Engine::Component& to, const RefMap&)> copy;
};

// The fields of a component type, in declaration order; a derived type lists its base's
// fields first (DescribeFields of the base, then its own).
class FieldList
{
public:
    // A data member.
    template <class C, class T>
    void Add(std::string name, T C::*member)
    {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldTraits<T>::Kind();
        info.parse = [member](const JsonValue& value, FieldSetter& setter, ParseContext& ctx)
        {
            Resolved<T> resolved;
            if (!FieldTraits<T>::Parse(value, resolved, ctx))
                return false;
            setter = [member, resolved = std::move(resolved)](Engine::Component& component,
                                                              const RefResolver& resolver)
            {
                if (auto* target = dynamic_cast<C*>(&component))
                    target->*member = resolved(resolver);
            };
            return true;
        };
        info.copy = [member](const Engine::Component& from, Engine::Component& to, const RefMap& map)
        {
            auto* source = dynamic_cast<const C*>(&from);
            auto* target = dynamic_cast<C*>(&to);
            if (source && target)
                target->*member = FieldTraits<T>::Copy(source->*member, map);
        };
        Put(std::move(info));
    }

    // A property: read through the getter, written through the setter (which may apply logic).
    template <class C, class T, class G>
    void AddProperty(std::string name, G (C::*getter)() const, void (C::*setter)(T))
    {
        using V = std::remove_cvref_t<T>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = FieldTraits<V>::Kind();
        info.parse = [setter](const JsonValue& value, FieldSetter& out, ParseContext& ctx)
        {
            Resolved<V> resolved;
            if (!FieldTraits<V>::Parse(value, resolved, ctx))
                return false;
            out = [setter, resolved = std::move(resolved)](Engine::Component& component,
                                                           const RefResolver& resolver)
            {
                if (auto* target = dynamic_cast<C*>(&component))
                    (target->*setter)(resolved(resolver));
            };
            return true;
        };
        info.copy = [getter, setter](const Engine::Component& from, Engine::Component& to, const RefMap& map)
        {
            auto* source = dynamic_cast<const C*>(&from);
            auto* target = dynamic_cast<C*>(&to);
            if (source && target)
                (target->*setter)(FieldTraits<V>::Copy((source->*getter)(), map));
        };
        Put(std::move(info));
    }

    const FieldInfo* Find(std::string_view name) const;
    const std::vector<FieldInfo>& Fields() const { return _fields; }

private:
    // A name given twice (a derived field hiding a base one) keeps the later definition.
    void Put(FieldInfo info);

    std::vector<FieldInfo> _fields;
};
}  // namespace Toolkit
