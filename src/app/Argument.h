#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/MathEx.h"

namespace SimpleIoC
{
// Throws the pointer as a T*. Catching it as a B* tells whether B is T or an unambiguous public
// base of T, and yields the adjusted pointer: the language's own derived-to-base test, which
// works between two types that only meet at run time.
template <class T>
[[noreturn]] void ThrowAs(void* object)
{
    throw static_cast<T*>(object);
}
using PointerThrower = void (*)(void*);

// The pointer as a B* when the class behind the thrower is B or derives from it; else null
// and `assignable` false.
template <class B>
B* CatchAs(PointerThrower thrower, void* object, bool& assignable)
{
    try
    {
        thrower(object);
    }
    catch (B* cast)
    {
        assignable = true;
        return cast;
    }
    catch (...)
    {
    }
    assignable = false;
    return nullptr;
}

// One constructor argument of a resolve: null, a value (flag, number, enumeration, text) or an
// object reference. A constructor parameter of a class pointer type (std::shared_ptr<P> or P*)
// takes null or an object of P or a class derived from it; a value parameter takes a value
// that converts to it: numbers and flags among each other (a number out of the target's range
// refuses; a floating value rounds to even first), an enumeration to its own type or to a
// number, a text to a text. Null converts to no value type, but a text parameter takes it as
// the empty text (a text is a reference in the original).
class Argument
{
public:
    enum class Kind : uint8_t
    {
        Null,
        Bool,
        Signed,
        Unsigned,
        Floating,
        Enum,
        Text,
        Object,
    };

    Argument() = default;
    Argument(std::nullptr_t) {}
    Argument(bool value) : _kind(Kind::Bool), _signed(value ? 1 : 0) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Argument(T value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            _kind = Kind::Signed;
            _signed = value;
        }
        else
        {
            _kind = Kind::Unsigned;
            _unsigned = value;
        }
    }
    template <std::floating_point T>
    Argument(T value) : _kind(Kind::Floating), _floating(static_cast<double>(value))
    {
    }
    template <class T>
    requires std::is_enum_v<T> Argument(T value)
        : _kind(Kind::Enum), _signed(static_cast<int64_t>(value)), _enumType(typeid(T))
    {
    }
    Argument(std::string value) : _kind(Kind::Text), _text(std::move(value)) {}
    Argument(std::string_view value) : _kind(Kind::Text), _text(value) {}
    Argument(const char* value)
    {
        if (value)
        {
            _kind = Kind::Text;
            _text = value;
        }
    }
    // A shared object; a null pointer is a null argument.
    template <class T>
    Argument(std::shared_ptr<T> object)
    {
        if (object)
        {
            _kind = Kind::Object;
            _object = std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object));
            _thrower = &ThrowAs<std::remove_cv_t<T>>;
        }
    }
    // An object owned elsewhere (an engine object); the argument does not keep it alive.
    template <class T>
    requires std::is_class_v<T> Argument(T* object)
    {
        if (object)
        {
            _kind = Kind::Object;
            _object =
                std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<std::remove_cv_t<T>*>(object));
            _thrower = &ThrowAs<std::remove_cv_t<T>>;
        }
    }

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }

    // Whether a parameter of type P accepts this argument; on success `out` holds the value to
    // pass.
    template <class P>
    bool TryConvert(P& out) const;

private:
    template <class P>
    bool TryNumber(P& out) const;

    Kind _kind = Kind::Null;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _floating = 0;
    std::type_index _enumType = typeid(void);
    std::string _text;
    std::shared_ptr<void> _object;
    PointerThrower _thrower = nullptr;
};

// The argument list of a resolve. A null list (nullptr) stands for one null argument, as the
// original's parameter array does.
class Arguments
{
public:
    Arguments() = default;
    Arguments(std::nullptr_t) : _items(1) {}
    Arguments(std::initializer_list<Argument> items) : _items(items) {}
    explicit Arguments(std::vector<Argument> items) : _items(std::move(items)) {}

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const Argument& operator[](size_t index) const { return _items[index]; }

private:
    std::vector<Argument> _items;
};

namespace Detail
{
template <class T>
struct SharedPointee
{
    static constexpr bool Value = false;
};
template <class T>
struct SharedPointee<std::shared_ptr<T>>
{
    static constexpr bool Value = true;
    using Type = T;
};
}  // namespace Detail

template <class P>
bool Argument::TryNumber(P& out) const
{
    if constexpr (std::same_as<P, bool>)
    {
        switch (_kind)
        {
            case Kind::Bool:
            case Kind::Signed:
                out = _signed != 0;
                return true;
            case Kind::Unsigned:
                out = _unsigned != 0;
                return true;
            case Kind::Floating:
                out = _floating != 0;
                return true;
            default:
                return false;
        }
    }
    else if constexpr (std::is_floating_point_v<P>)
    {
        switch (_kind)
        {
            case Kind::Bool:
            case Kind::Signed:
            case Kind::Enum:
                out = static_cast<P>(_signed);
                return true;
            case Kind::Unsigned:
                out = static_cast<P>(_unsigned);
                return true;
            case Kind::Floating:
                if constexpr (std::same_as<P, float>)
                {
                    if (std::isfinite(_floating) && std::fabs(_floating) > std::numeric_limits<float>::max())
                        return false;
                }
                out = static_cast<P>(_floating);
                return true;
            default:
                return false;
        }
    }
    else
    {
        static_assert(std::is_integral_v<P>);
        switch (_kind)
        {
            case Kind::Bool:
            case Kind::Signed:
            case Kind::Enum:
                if (!std::in_range<P>(_signed))
                    return false;
                out = static_cast<P>(_signed);
                return true;
            case Kind::Unsigned:
                if (!std::in_range<P>(_unsigned))
                    return false;
                out = static_cast<P>(_unsigned);
                return true;
            case Kind::Floating:
            {
                if (!std::isfinite(_floating))
                    return false;
                const double rounded = MathEx::Round(_floating);
                // Every integer type's range is [-2^digits, 2^digits) or [0, 2^digits), and both
                // bounds are exact in a double.
                const double limit = std::ldexp(1.0, std::numeric_limits<P>::digits);
                const double lowest = std::is_signed_v<P> ? -limit : 0.0;
                if (rounded < lowest || rounded >= limit)
                    return false;
                out = static_cast<P>(rounded);
                return true;
            }
            default:
                return false;
        }
    }
}

template <class P>
bool Argument::TryConvert(P& out) const
{
    if constexpr (Detail::SharedPointee<P>::Value)
    {
        using Pointee = typename Detail::SharedPointee<P>::Type;
        if (_kind == Kind::Null)
        {
            out = nullptr;
            return true;
        }
        if (_kind != Kind::Object)
            return false;
        bool assignable = false;
        Pointee* cast = CatchAs<std::remove_cv_t<Pointee>>(_thrower, _object.get(), assignable);
        if (!assignable)
            return false;
        out = P(_object, cast);
        return true;
    }
    else if constexpr (std::is_pointer_v<P> && std::is_class_v<std::remove_pointer_t<P>>)
    {
        using Pointee = std::remove_pointer_t<P>;
        if (_kind == Kind::Null)
        {
            out = nullptr;
            return true;
        }
        if (_kind != Kind::Object)
            return false;
        bool assignable = false;
        Pointee* cast = CatchAs<std::remove_cv_t<Pointee>>(_thrower, _object.get(), assignable);
        if (!assignable)
            return false;
        out = cast;
        return true;
    }
    else if constexpr (std::same_as<P, std::string>)
    {
        if (_kind == Kind::Null)
        {
            out.clear();
            return true;
        }
        if (_kind != Kind::Text)
            return false;
        out = _text;
        return true;
    }
    else if constexpr (std::is_enum_v<P>)
    {
        if (_kind != Kind::Enum || _enumType != std::type_index(typeid(P)))
            return false;
        out = static_cast<P>(_signed);
        return true;
    }
    else if constexpr (std::is_arithmetic_v<P>)
    {
        return TryNumber(out);
    }
    else
    {
        static_assert(std::is_same_v<P, void>,
                      "constructor parameters are class pointers, numbers, flags, enumerations or texts");
        return false;
    }
}
}  // namespace SimpleIoC
