#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace DictionaryInfo
{
namespace Detail
{
// The demangled name without namespaces and template arguments ("DictionaryInfo::Research" is
// "Research").
std::string ShortName(const std::type_info& type);
}  // namespace Detail

// The short name of a table's key or value type, for the text forms of tables in logs: the
// platform's names of the numbers and of text, a record's class name, an enumeration's name.
template <class T>
std::string ShortTypeName()
{
    if constexpr (std::is_same_v<T, int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "Int16";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "Byte";
    else if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else
        return Detail::ShortName(typeid(T));
}

template <class T>
struct ShortTypeNameOf
{
    static std::string Get() { return ShortTypeName<T>(); }
};

// A record held by pointer is named by its class.
template <class T>
struct ShortTypeNameOf<std::shared_ptr<T>>
{
    static std::string Get() { return ShortTypeNameOf<std::remove_const_t<T>>::Get(); }
};
}  // namespace DictionaryInfo
