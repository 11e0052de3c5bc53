#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/Argument.h"

namespace SimpleIoC
{
enum class ClassKind : uint8_t
{
    Class,
    Abstract,
    Interface,
};

// One constructor of a class: its parameters and how to call it with an argument list.
struct ConstructorInfo
{
    int32_t ParameterCount = 0;
    // The new object when the constructor accepts the arguments, else null.
    std::function<std::shared_ptr<void>(const Arguments&)> TryCreate;
};

// What the resolver knows of a class without reflection: its dotted full name (namespace and
// name, as "Rerarodor.Social.SocialPanel"), its kind, its constructors in declared order, and
// a derived-to-base test. Each class that takes part in resolution registers one, once, in its
// own source file (IOC_CLASS, IOC_INTERFACE).
class ClassInfo
{
public:
    ClassInfo(std::string fullName, ClassKind kind, std::type_index type, PointerThrower thrower,
              bool (*catches)(PointerThrower), std::vector<ConstructorInfo> constructors);

    const std::string& FullName() const { return _fullName; }
    // The part before the last dot; empty in the global namespace.
    std::string_view Namespace() const;
    // The part after the last dot.
    std::string_view Name() const;
    ClassKind Kind() const { return _kind; }
    bool IsInterface() const { return _kind == ClassKind::Interface; }
    // Interfaces count as abstract.
    bool IsAbstract() const { return _kind != ClassKind::Class; }
    std::type_index Type() const { return _type; }
    const std::vector<ConstructorInfo>& Constructors() const { return _constructors; }

    // Whether an object of this class is a B (B is this class or a public base of it).
    template <class B>
    bool IsAssignableTo() const
    {
        bool assignable = false;
        CatchAs<std::remove_cv_t<B>>(_thrower, nullptr, assignable);
        return assignable;
    }
    // Whether an object of `other` is one of this class.
    bool IsAssignableFrom(const ClassInfo& other) const { return _catches(other._thrower); }
    // The object (of this class) as a B; null when it is not one.
    template <class B>
    std::shared_ptr<B> Cast(const std::shared_ptr<void>& object) const
    {
        if (!object)
            return nullptr;
        bool assignable = false;
        B* cast = CatchAs<std::remove_cv_t<B>>(_thrower, object.get(), assignable);
        return assignable ? std::shared_ptr<B>(object, cast) : nullptr;
    }

private:
    std::string _fullName;
    ClassKind _kind;
    std::type_index _type;
    PointerThrower _thrower;
    bool (*_catches)(PointerThrower);
    std::vector<ConstructorInfo> _constructors;
};

// An object made by the resolver, with its class.
struct Instance
{
    std::shared_ptr<void> Object;
    const ClassInfo* Class = nullptr;

    explicit operator bool() const { return Object != nullptr; }
    // As a T; null when there is no object or it is not a T.
    template <class T>
    std::shared_ptr<T> As() const
    {
        return Class ? Class->Cast<T>(Object) : nullptr;
    }
};

// Every registered class, in registration order (the order of the scan). Registrations are
// made at static initialisation and kept for the process: they describe code, not state.
class ClassRegistry
{
public:
    // Adds a class; a second class of the same C++ type keeps the first registration and is
    // logged. Returns true so that it can initialise a static.
    static bool Add(ClassInfo info);
    static const ClassInfo* Find(std::type_index type);
    template <class T>
    static const ClassInfo* Find()
    {
        return Find(std::type_index(typeid(T)));
    }
    // By dotted full name; the latest registration of that name.
    static const ClassInfo* FindByName(std::string_view fullName);
    // Calls `visit` for every class in registration order.
    static void ForEach(const std::function<void(const ClassInfo&)>& visit);
};

// A constructor's parameter list for IOC_CLASS. Trailing parameters may get defaults, which
// makes them optional: IoC::Ctor<std::shared_ptr<Data>, int32_t>().Defaults(5).
template <class... Ps>
class Ctor
{
public:
    using Values = std::tuple<std::optional<std::decay_t<Ps>>...>;

    // Defaults of the last sizeof...(Ds) parameters, in order.
    template <class... Ds>
    Ctor& Defaults(Ds&&... defaults)
    {
        static_assert(sizeof...(Ds) <= sizeof...(Ps), "more defaults than parameters");
        SetDefaults<sizeof...(Ps) - sizeof...(Ds)>(std::forward<Ds>(defaults)...);
        return *this;
    }

    template <class T>
    ConstructorInfo Build() const
    {
        static_assert(std::is_constructible_v<T, std::decay_t<Ps>...>,
                      "the class has no constructor of these parameters");
        ConstructorInfo info;
        info.ParameterCount = static_cast<int32_t>(sizeof...(Ps));
        info.TryCreate = [defaults = _defaults](const Arguments& args) -> std::shared_ptr<void>
        {
            return Create<T>(args, defaults, std::index_sequence_for<Ps...>{});
        };
        return info;
    }

private:
    template <size_t First, class D, class... Rest>
    void SetDefaults(D&& value, Rest&&... rest)
    {
        std::get<First>(_defaults) = std::forward<D>(value);
        if constexpr (sizeof...(Rest) > 0)
            SetDefaults<First + 1>(std::forward<Rest>(rest)...);
    }
    template <size_t First>
    void SetDefaults()
    {
    }

    template <class P>
    static bool Fill(const Arguments& args, size_t index, const std::optional<P>& fallback,
                     std::optional<P>& value)
    {
        if (index >= args.size())
        {
            if (!fallback)
                return false;
            value = fallback;
            return true;
        }
        P converted{};
        if (!args[index].TryConvert(converted))
            return false;
        value = std::move(converted);
        return true;
    }

    template <class T, size_t... I>
    static std::shared_ptr<void> Create(const Arguments& args, const Values& defaults,
                                        std::index_sequence<I...>)
    {
        if (args.size() > sizeof...(Ps))
            return nullptr;
        Values values;
        const bool accepted = (Fill(args, I, std::get<I>(defaults), std::get<I>(values)) && ...);
        if (!accepted)
            return nullptr;
        return std::make_shared<T>(std::move(*std::get<I>(values))...);
    }

    Values _defaults;
};

namespace Detail
{
// "::Rerarodor::Social::SocialPanel" -> "Rerarodor.Social.SocialPanel".
std::string DottedName(std::string_view cppName);

template <class T>
bool CatchesAs(PointerThrower thrower)
{
    bool assignable = false;
    CatchAs<T>(thrower, nullptr, assignable);
    return assignable;
}

template <class T, class... Cs>
ClassInfo Describe(std::string fullName, ClassKind kind, const Cs&... constructors)
{
    static_assert(std::is_class_v<T>, "only classes are registered");
    std::vector<ConstructorInfo> list;
    if constexpr (sizeof...(Cs) > 0)
    {
        static_assert(!std::is_abstract_v<T>, "an abstract class has no constructors to register");
        (list.push_back(constructors.template Build<T>()), ...);
    }
    if (kind == ClassKind::Class && std::is_abstract_v<T>)
        kind = ClassKind::Abstract;
    return ClassInfo(std::move(fullName), kind, std::type_index(typeid(T)), &ThrowAs<T>, &CatchesAs<T>,
                     std::move(list));
}
}  // namespace Detail
}  // namespace SimpleIoC

namespace IoC
{
template <class... Ps>
using Ctor = SimpleIoC::Ctor<Ps...>;
}

#define IOC_CONCAT_INNER(a, b) a##b
#define IOC_CONCAT(a, b) IOC_CONCAT_INNER(a, b)

// Registers a class under its qualified C++ name written as a dotted name, with its
// constructors in declared order (none for an abstract class):
//     IOC_CLASS(Rerarodor::ColorsHelper, IoC::Ctor<>());
#define IOC_CLASS(type, ...)                                                                         \
    static const bool IOC_CONCAT(iocClassRegistered, __COUNTER__) = ::SimpleIoC::ClassRegistry::Add( \
        ::SimpleIoC::Detail::Describe<type>(::SimpleIoC::Detail::DottedName(#type),                  \
                                            ::SimpleIoC::ClassKind::Class __VA_OPT__(, ) __VA_ARGS__))

// The same under an explicit dotted name, for a class whose C++ path is not its full name.
#define IOC_CLASS_NAMED(type, fullName, ...)                                 \
    static const bool IOC_CONCAT(iocClassRegistered, __COUNTER__) =          \
        ::SimpleIoC::ClassRegistry::Add(::SimpleIoC::Detail::Describe<type>( \
            fullName, ::SimpleIoC::ClassKind::Class __VA_OPT__(, ) __VA_ARGS__))

// Registers an interface (a class the resolver treats by the interface rules).
#define IOC_INTERFACE(type)                                                  \
    static const bool IOC_CONCAT(iocClassRegistered, __COUNTER__) =          \
        ::SimpleIoC::ClassRegistry::Add(::SimpleIoC::Detail::Describe<type>( \
            ::SimpleIoC::Detail::DottedName(#type), ::SimpleIoC::ClassKind::Interface))
