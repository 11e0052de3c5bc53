#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/Argument.h"
#include "app/ClassInfo.h"

// Creates interface objects and helpers by type so that a game-specific class can take the
// place of a general one: a class of the namespace "Rerarodor" whose name (and namespace path
// below "Rerarodor") matches the requested class replaces it. Behind it sits the container
// (SimpleIoC::Container) of explicit mappings. Classes take part by registering themselves
// (IOC_CLASS, IOC_INTERFACE in their own source file); the replacement map is built from those
// registrations on the first resolve.
//
// Main thread only.
class IoCSetup
{
public:
    using Arguments = SimpleIoC::Arguments;
    using ClassInfo = SimpleIoC::ClassInfo;

    // Fills the replacement map once, then registers the container's mappings.
    static void Setup();

    // An instance for T: its replacement when one exists and derives from T, else T itself
    // when it can be built from the arguments, else the container's class for T; null when
    // none of them gives one. A replacement without a constructor that takes the arguments
    // throws std::logic_error "Type <name> doesn't have appropriate constructor".
    template <class T>
    static std::shared_ptr<T> Resolve(const Arguments& args = {})
    {
        return Resolve<T, T>(args);
    }
    // The same, returned as a TBase; the replacement must derive from TBase.
    template <class T, class TBase>
    requires std::derived_from<T, TBase>
    static std::shared_ptr<TBase> Resolve(const Arguments& args = {})
    {
        const ClassInfo* requested = SimpleIoC::ClassRegistry::Find<T>();
        if (!requested)
        {
            NotRegistered(typeid(T).name());
            return nullptr;
        }
        return ResolveByName<T, TBase>(requested->FullName(), args);
    }
    // The general form behind both: typeName is the requested class's full name.
    template <class T, class TBase>
    static std::shared_ptr<TBase> ResolveByName(std::string_view typeName, const Arguments& args)
    {
        return ResolveInstance(SimpleIoC::ClassRegistry::Find<T>(), typeName, args,
                               [](const ClassInfo& type) { return type.IsAssignableTo<TBase>(); })
            .template As<TBase>();
    }
    // For a class known only at run time: its replacement or the class itself, never the
    // container; null for an abstract class, when no constructor takes the arguments, or when
    // the object is not a T.
    template <class T>
    static std::shared_ptr<T> ResolveByType(const ClassInfo* requested, const Arguments& args = {})
    {
        return ResolveInstanceByType(requested, args).template As<T>();
    }
    // The class that Resolve would create for T: for a class, its replacement when that derives
    // from T, else the container's class, else T; for an interface, the container's class or
    // null (interfaces are never looked up among the replacements here).
    template <class T>
    static const ClassInfo* ResolveType()
    {
        const ClassInfo* requested = SimpleIoC::ClassRegistry::Find<T>();
        if (!requested)
        {
            NotRegistered(typeid(T).name());
            return nullptr;
        }
        return ResolveTypeOf(*requested);
    }
    // Kept for callers; it checks nothing.
    template <class T>
    static void ValidateNotGeneric()
    {
    }

    static void SetupDynamicControls();

    // The replacement-map key of a requested type name: for an interface, its last dotted
    // segment without its first character ("Bank_v2.IBankOfferHelper" -> "Bank_v2.BankOfferHelper").
    static std::string KeyOf(std::string_view typeName, bool isInterface);

private:
    using BaseTest = bool (*)(const ClassInfo&);

    static SimpleIoC::Instance ResolveInstance(const ClassInfo* requested, std::string_view typeName,
                                               const Arguments& args, BaseTest derivesFromBase);
    static SimpleIoC::Instance ResolveInstanceByType(const ClassInfo* requested, const Arguments& args);
    static const ClassInfo* ResolveTypeOf(const ClassInfo& requested);
    static void NotRegistered(const char* cppType);

    static bool _inited;
    static const bool _resetRegistered;
    static std::unordered_map<std::string, const ClassInfo*> _rerarodorTypes;
};
