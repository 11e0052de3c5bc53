#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/Argument.h"
#include "app/ClassInfo.h"
#include "app/TypeRegistration.h"

namespace SimpleIoC
{
// A small registry of explicit mappings from a requested class (optionally with a name) to the
// class to create. Main thread only; filled at set-up and then only read.
class Container
{
public:
    // The one container of the process.
    static Container& Default();

    // Maps TRequested (with the name) to TImplementation. Both must be registered classes
    // (IOC_CLASS, IOC_INTERFACE). A second registration of an equal key throws
    // std::invalid_argument "Type already registered: " and the key's signature.
    template <class TRequested, class TImplementation>
    requires std::derived_from<TImplementation, TRequested>
    void Register(std::string name = "")
    {
        Register(TypeRegistration(Require<TRequested>(), std::move(name)), Require<TImplementation>());
    }
    void Register(const TypeRegistration& registration, const ClassInfo& implementation);

    // An instance of the class registered for T; null when nothing is registered or no
    // constructor accepts the arguments.
    template <class T>
    std::shared_ptr<T> Resolve(const Arguments& args = {}) const
    {
        return ResolveWithName<T>("", args);
    }
    template <class T>
    std::shared_ptr<T> ResolveWithName(const std::string& name, const Arguments& args = {}) const
    {
        const ClassInfo* requested = ClassRegistry::Find<T>();
        if (!requested)
            return nullptr;
        return Resolve(TypeRegistration(*requested, name), args).template As<T>();
    }
    Instance Resolve(const TypeRegistration& registration, const Arguments& args) const;

    // The class registered for T, or null.
    template <class T>
    const ClassInfo* ResolveType() const
    {
        const ClassInfo* requested = ClassRegistry::Find<T>();
        return requested ? ResolveType(TypeRegistration(*requested)) : nullptr;
    }
    const ClassInfo* ResolveType(const TypeRegistration& registration) const;

    // An object of the class, made by the first of its constructors (in declared order) that
    // accepts the arguments; empty when none does, and for an abstract class.
    static Instance CreateInstance(const ClassInfo& type, const Arguments& args);

private:
    template <class T>
    static const ClassInfo& Require();

    std::unordered_map<TypeRegistration, const ClassInfo*, TypeRegistrationHash> _registeredTypes;
};

namespace Detail
{
[[noreturn]] void ThrowNotRegistered(const char* cppType);
}

template <class T>
const ClassInfo& Container::Require()
{
    const ClassInfo* info = ClassRegistry::Find<T>();
    if (!info)
        Detail::ThrowNotRegistered(typeid(T).name());
    return *info;
}
}  // namespace SimpleIoC
