#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Composite formatting with the invariant culture, as the language texts expect: "{0}", "{1,-5}",
// "{0:N0}", "{2:00}", "{0:dd}/{0:MM}/{0:yyyy}", "{{" and "}}". Numbers follow the standard ("D3",
// "F2", "N0", "P0", "X", "E", "G", "R") and custom ("0.00", "#,##0", "0.#", "0%") number formats.
// Doubles and floats without a format print their shortest round-trip form. F, N, P and E round the
// exact binary value half away from zero. A time point (std::chrono::sys_time or local_time) takes
// the date formats ("dd", "MM", "yyyy", "HH", "mm", "ss", "fff", "ddd", "MMMM", "tt", "G", "d", ...),
// a std::chrono::duration the time span formats ("c", "g", "G", "hh\:mm\:ss", "mm\:ss", "%d").
//
// Other argument types: a std::optional, std::shared_ptr or std::unique_ptr prints its value or
// nothing; an enum prints its number unless it has the hook below; a class prints through
//     std::string ToFormatString(const T& value, std::string_view format)   (found by ADL), or
//     std::string T::ToString() const.
//
// A bad pattern (unclosed or stray brace, missing or non-numeric index, index out of range, or a
// format the argument does not take) is logged as an error and returned unchanged. So is a
// pattern whose output would pass MaxFormatExpansion bytes beyond the pattern and its text
// arguments: language texts are downloaded without checksums, and "{0,999999}" repeated must not
// fill the memory. TryFormat reports the same faults instead of logging them.

// How much longer than its pattern and text arguments a formatted text may grow.
inline constexpr std::size_t MaxFormatExpansion = 1 << 20;

enum class FormatFault : uint8_t
{
    None,
    BadPattern,       // stray or unclosed brace, bad index or alignment
    MissingArgument,  // a placeholder beyond the arguments
    BadItemFormat,    // a format the argument does not take
    TooLong,          // the output would pass the cap
};

struct FormatResult
{
    // The formatted text; empty on a fault.
    std::string Text;
    FormatFault Fault = FormatFault::None;
    // Byte offset of the faulty item in the pattern.
    std::size_t Position = 0;
    const char* Reason = "";

    explicit operator bool() const { return Fault == FormatFault::None; }
};

namespace FormatDetail
{
// One argument, captured by reference: valid for the duration of the Format call.
struct Arg
{
    enum class Kind : uint8_t
    {
        Null,
        Bool,
        Signed,
        Unsigned,
        Single,
        Double,
        Char,
        Text,
        TimePoint,
        Duration,
        Custom,
    };

    // A count of some unit of time, that unit being num/den seconds.
    struct Time
    {
        int64_t count;
        double realCount;
        bool isReal;
        int64_t num;
        int64_t den;
    };

    struct Custom
    {
        const void* value;
        std::string (*print)(const void* value, std::string_view format);
    };

    Kind kind = Kind::Null;
    uint8_t bytes = 0;  // width of an integer, for hexadecimal
    union
    {
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        float single;
        double real;
        char32_t character;
        std::string_view text;
        Time time;
        Custom custom;
    };

    Arg() : integer(0) {}
};

std::string FormatArgs(std::string_view pattern, const Arg* args, std::size_t count);
FormatResult TryFormatArgs(std::string_view pattern, const Arg* args, std::size_t count);
std::string FormatOne(const Arg& arg, std::string_view format);

template <typename T>
concept HasFormatHook = requires(const T& value, std::string_view format)
{
    {
        ToFormatString(value, format)
        } -> std::convertible_to<std::string>;
};

template <typename T>
concept HasToString = requires(const T& value)
{
    {
        value.ToString()
        } -> std::convertible_to<std::string>;
};

template <typename T>
concept OptionalLike = requires(const T& value)
{
    {
        value.has_value()
        } -> std::convertible_to<bool>;
    *value;
};

template <typename T>
concept SmartPointerLike = requires(const T& value)
{
    typename T::element_type;
    {
        value.get()
        } -> std::convertible_to<const typename T::element_type*>;
};

template <typename T>
concept DurationLike = requires(const T& value)
{
    typename T::rep;
    typename T::period;
    T::period::num;
    T::period::den;
    {
        value.count()
        } -> std::convertible_to<typename T::rep>;
};

template <typename T>
concept TimePointLike = requires(const T& value)
{
    typename T::clock;
    typename T::duration;
    {
        value.time_since_epoch()
        } -> DurationLike;
};

template <typename T>
inline constexpr bool SteadyClock = false;
template <typename T>
requires requires
{
    T::clock::is_steady;
}
inline constexpr bool SteadyClock<T> = T::clock::is_steady;

template <typename T>
std::string PrintCustom(const void* value, std::string_view format)
{
    const T& object = *static_cast<const T*>(value);
    if constexpr (HasFormatHook<T>)
        return std::string(ToFormatString(object, format));
    else
        return std::string(object.ToString());
}

template <typename D>
Arg::Time MakeTime(const D& duration)
{
    Arg::Time time{};
    time.num = static_cast<int64_t>(D::period::num);
    time.den = static_cast<int64_t>(D::period::den);
    if constexpr (std::is_floating_point_v<typename D::rep>)
    {
        time.isReal = true;
        time.realCount = static_cast<double>(duration.count());
    }
    else
    {
        time.count = static_cast<int64_t>(duration.count());
    }
    return time;
}

template <typename>
inline constexpr bool Unsupported = false;

template <typename T>
Arg MakeArg(const T& value)
{
    using D = std::remove_cvref_t<T>;
    Arg arg;
    if constexpr (std::is_same_v<D, Arg>)
    {
        return value;
    }
    else if constexpr (std::is_same_v<D, std::nullptr_t>)
    {
    }
    else if constexpr (std::is_same_v<D, bool>)
    {
        arg.kind = Arg::Kind::Bool;
        arg.boolean = value;
    }
    else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, char16_t> ||
                       std::is_same_v<D, char32_t> || std::is_same_v<D, wchar_t>)
    {
        arg.kind = Arg::Kind::Char;
        if constexpr (std::is_same_v<D, char>)
            arg.character = static_cast<unsigned char>(value);
        else
            arg.character = static_cast<char32_t>(value);
    }
    else if constexpr (std::is_enum_v<D>)
    {
        if constexpr (HasFormatHook<D>)
        {
            arg.kind = Arg::Kind::Custom;
            arg.custom = {&value, &PrintCustom<D>};
        }
        else
        {
            using U = std::underlying_type_t<D>;
            using Number = std::conditional_t<std::is_same_v<U, char>, signed char, U>;
            return MakeArg(static_cast<Number>(value));
        }
    }
    else if constexpr (std::is_integral_v<D>)
    {
        arg.bytes = static_cast<uint8_t>(sizeof(D));
        if constexpr (std::is_signed_v<D>)
        {
            arg.kind = Arg::Kind::Signed;
            arg.integer = value;
        }
        else
        {
            arg.kind = Arg::Kind::Unsigned;
            arg.unsignedInteger = value;
        }
    }
    else if constexpr (std::is_same_v<D, float>)
    {
        arg.kind = Arg::Kind::Single;
        arg.single = value;
    }
    else if constexpr (std::is_floating_point_v<D>)
    {
        arg.kind = Arg::Kind::Double;
        arg.real = static_cast<double>(value);
    }
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    {
        if (value != nullptr)
        {
            arg.kind = Arg::Kind::Text;
            arg.text = std::string_view(value);
        }
    }
    else if constexpr (std::is_convertible_v<const D&, std::string_view>)
    {
        arg.kind = Arg::Kind::Text;
        arg.text = std::string_view(value);
    }
    else if constexpr (HasFormatHook<D> || HasToString<D>)
    {
        arg.kind = Arg::Kind::Custom;
        arg.custom = {&value, &PrintCustom<D>};
    }
    else if constexpr (OptionalLike<D>)
    {
        if (value.has_value())
            return MakeArg(*value);
    }
    else if constexpr (SmartPointerLike<D>)
    {
        if (value.get() != nullptr)
            return MakeArg(*value.get());
    }
    else if constexpr (TimePointLike<D> && !SteadyClock<D>)
    {
        arg.kind = Arg::Kind::TimePoint;
        arg.time = MakeTime(value.time_since_epoch());
    }
    else if constexpr (DurationLike<D>)
    {
        arg.kind = Arg::Kind::Duration;
        arg.time = MakeTime(value);
    }
    else
    {
        static_assert(Unsupported<D>,
                      "Format: give this type ToString() or ToFormatString(const T&, std::string_view)");
    }
    return arg;
}
}  // namespace FormatDetail

template <typename... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
    {
        return FormatDetail::FormatArgs(pattern, nullptr, 0);
    }
    else
    {
        const FormatDetail::Arg list[] = {FormatDetail::MakeArg(args)...};
        return FormatDetail::FormatArgs(pattern, list, sizeof...(Args));
    }
}

// Format without the log: the text, or the fault and where it is.
template <typename... Args>
[[nodiscard]] FormatResult TryFormat(std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
    {
        return FormatDetail::TryFormatArgs(pattern, nullptr, 0);
    }
    else
    {
        const FormatDetail::Arg list[] = {FormatDetail::MakeArg(args)...};
        return FormatDetail::TryFormatArgs(pattern, list, sizeof...(Args));
    }
}

// One value with one format, as the value's ToString(format) would give it. A format the value does
// not take is logged and the value printed with its default format.
template <typename T>
[[nodiscard]] std::string FormatValue(const T& value, std::string_view format = {})
{
    return FormatDetail::FormatOne(FormatDetail::MakeArg(value), format);
}
