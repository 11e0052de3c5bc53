/*
 * Builds or reads JSON nodes by branching on the value's type at compile time. JSONSerializer is
 * the entry point; Serialize and Deserialize each take one branch and call themselves for
 * elements, map values and described fields. A described type registers its member pointers in a
 * JsonFields table, whose entries lead back into the same two templates. A value that cannot be
 * written becomes a null node pointer, which containers leave out.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"

// Converts plain data objects to and from the JSON document model. C++ has no reflection, so a
// type takes part by listing its public fields, in the order the output shows them:
//
//     struct Reward { int32_t a = 0; std::string b; };
//     static void DescribeJsonFields(JsonFields<Reward>& fields)   // found by argument lookup
//     {
//         fields.Add("a", &Reward::a);
//         fields.Add("b", &Reward::b);
//     }
//
// Supported: text, 32- and 64-bit integers, float, bool, enumerations, std::vector (arrays and
// lists), maps keyed by text, 32-bit integers or enumerations, std::shared_ptr and
// std::optional (absent gives none), and described types. Other numbers (double among them) are
// logged and give none, or their default when read; a map with another key type is logged too.
template <class C>
class JsonFields;

namespace JsonSerializerDetail
{
void WarnUnsupported(std::string_view typeName);
void ErrorKeyType(std::string_view typeName);
bool ParseIntKey(const std::string& key, int32_t& value);

// Names a type for log messages. Types not listed fall back to typeid, whose text differs between
// compilers, so the result is not fit for stored data.
template <class T>
std::string TypeName()
{
    if constexpr (std::is_same_v<T, double>)
        return "System.Double";
    else if constexpr (std::is_same_v<T, float>)
        return "System.Single";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "System.Int16";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "System.UInt16";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "System.UInt32";
    else if constexpr (std::is_same_v<T, uint64_t>)
        return "System.UInt64";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "System.Byte";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "System.SByte";
    else if constexpr (std::is_same_v<T, char>)
        return "System.Char";
    else if constexpr (std::is_same_v<T, bool>)
        return "System.Boolean";
    else
        return typeid(T).name();
}

// The traits below share one pattern: the general template says false, and a specialization says
// true and names the inner types. They match plain types only, not const or reference ones, which
// suits the T deduced from a const T& parameter.
template <class T>
struct IsVector : std::false_type
{
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type
{
    using Element = T;
};

// The three map kinds expose the same Key and Value, so one branch handles them all. Output
// follows the container's own order: sorted for std::map, insertion order for tsl::ordered_map,
// unspecified for std::unordered_map.
template <class T>
struct IsMap : std::false_type
{
};
template <class K, class V, class... R>
struct IsMap<std::map<K, V, R...>> : std::true_type
{
    using Key = K;
    using Value = V;
};
template <class K, class V, class... R>
struct IsMap<std::unordered_map<K, V, R...>> : std::true_type
{
    using Key = K;
    using Value = V;
};
template <class K, class V, class... R>
struct IsMap<tsl::ordered_map<K, V, R...>> : std::true_type
{
    using Key = K;
    using Value = V;
};

template <class T>
struct IsSharedPtr : std::false_type
{
};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
    using Element = T;
};

template <class T>
struct IsOptional : std::false_type
{
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type
{
    using Element = T;
};

// Other key types, 64-bit integers among them, still compile but are logged at run time and give
// no map.
template <class K>
constexpr bool SupportedKey =
    std::is_same_v<K, std::string> || std::is_same_v<K, int32_t> || std::is_enum_v<K>;

// True when a DescribeJsonFields call with this type's table compiles. The function has to be
// declared before the first check for T, since the answer must not change within a program.
template <class T>
concept Described = requires(JsonFields<T>& fields)
{
    DescribeJsonFields(fields);
};

// Declared ahead because JsonFields::Add calls both, while their definitions below need JsonFields
// in turn.
template <class T>
SimpleJson::JSONNodePtr Serialize(const T& value);
template <class T>
T Deserialize(const SimpleJson::JSONNodePtr& node);
}  // namespace JsonSerializerDetail

template <class C>
class JsonFields
{
public:
    template <class T>
    void Add(std::string name, T C::*member)
    {
        // The member's type T is known only here, so it is bound into the two functions; that lets
        // fields of different types share one Field type. For an int32_t member, write runs
        // Serialize on an int32_t and read runs Deserialize<int32_t>.
        _fields.push_back({std::move(name),
                           [member](const C& object)
                           { return JsonSerializerDetail::Serialize(object.*member); },
                           [member](C& object, const SimpleJson::JSONNodePtr& node)
                           {
                               object.*member = JsonSerializerDetail::Deserialize<T>(node);
                           }});
    }

    struct Field
    {
        std::string name;
        // Gives a null pointer when the field has nothing to write.
        std::function<SimpleJson::JSONNodePtr(const C&)> write;
        std::function<void(C&, const SimpleJson::JSONNodePtr&)> read;
    };
    const std::vector<Field>& Fields() const { return _fields; }

    static const JsonFields& Of()
    {
        // Built on the first use of each type and shared from then on. The language makes this
        // initialization happen once even with several threads, and the table is const afterwards.
        static const JsonFields fields = []
        {
            JsonFields made;
            DescribeJsonFields(made);
            return made;
        }();
        return fields;
    }

private:
    std::vector<Field> _fields;
};

namespace JsonSerializerDetail
{
template <class T>
SimpleJson::JSONNodePtr Serialize(const T& value)
{
    using SimpleJson::JSONNodePtr;
    if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value)
    {
        // An empty pointer or optional gives no node at all, not a JSON null, so the field or
        // element around it is left out.
        return value ? Serialize(*value) : nullptr;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return std::make_shared<SimpleJson::JSONData>(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        // Written as its number, so enumerators can be renamed freely, but renumbering them
        // changes the meaning of stored data.
        return std::make_shared<SimpleJson::JSONData>(static_cast<int64_t>(value));
    }
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
    {
        return std::make_shared<SimpleJson::JSONData>(value);
    }
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, bool>)
    {
        return std::make_shared<SimpleJson::JSONData>(value);
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        // This branch takes whatever numbers are left, so it has to stay below the supported ones;
        // placed higher, it would also catch int32_t, float and bool.
        WarnUnsupported(TypeName<T>());
        return nullptr;
    }
    else if constexpr (IsVector<T>::value)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>();
        for (const auto& element : value)
        {
            // Elements without a node are dropped and the later ones move up: a list of a, an
            // empty pointer and b is written as two elements. An empty vector still gives an empty
            // array.
            if (JSONNodePtr node = Serialize(element))
                array->Add(std::move(node));
        }
        return array;
    }
    else if constexpr (IsMap<T>::value)
    {
        using K = typename IsMap<T>::Key;
        // The branch not taken is discarded at compile time, so the key conversion in it need not
        // compile for unsupported keys.
        if constexpr (!SupportedKey<K>)
        {
            ErrorKeyType(TypeName<K>());
            return nullptr;
        }
        else
        {
            auto object = std::make_shared<SimpleJson::JSONClass>();
            for (const auto& [key, element] : value)
            {
                JSONNodePtr node = Serialize(element);
                // The key goes with its value, so reading the output back gives a map without this
                // entry.
                if (!node)
                    continue;
                // JSON keys are text, so integer and enumeration keys are written in decimal, such
                // as "2" for 2; ParseIntKey turns them back when reading.
                if constexpr (std::is_same_v<K, std::string>)
                    object->Add(key, std::move(node));
                else
                    object->Add(std::to_string(static_cast<int64_t>(key)), std::move(node));
            }
            return object;
        }
    }
    else
    {
        // Only types that no branch above took get here, so a forgotten DescribeJsonFields stops
        // the build instead of failing at run time.
        static_assert(Described<T>, "the type lists no JSON fields (DescribeJsonFields)");
        auto object = std::make_shared<SimpleJson::JSONClass>();
        for (const auto& field : JsonFields<T>::Of().Fields())
        {
            // A field without a node is left out of the object, and on reading it then keeps the
            // type's default.
            if (JSONNodePtr node = field.write(value))
                object->Add(field.name, std::move(node));
        }
        return object;
    }
}

template <class T>
T Deserialize(const SimpleJson::JSONNodePtr& node)
{
    using SimpleJson::JSONNode;
    if constexpr (IsSharedPtr<T>::value)
    {
        using E = typename IsSharedPtr<T>::Element;
        if (JSONNode::IsNull(node))
            return nullptr;
        // A described type needs an object node; any other kind gives a null pointer, not a
        // default-made object. Pointers to other types leave the node's kind to the inner call.
        if constexpr (Described<E>)
        {
            if (!node->IsObject())
                return nullptr;
        }
        return std::make_shared<E>(Deserialize<E>(node));
    }
    else if constexpr (IsOptional<T>::value)
    {
        if (JSONNode::IsNull(node))
            return std::nullopt;
        // Unlike a shared_ptr, an optional of a described type holds a default-made value when the
        // node is present but not an object.
        return Deserialize<typename IsOptional<T>::Element>(node);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        // The number is cast without a look at the enumerators, so callers can get a value that
        // none of them names.
        return node ? static_cast<T>(node->PeekInt()) : T{};
    }
    else if constexpr (std::is_same_v<T, int32_t>)
    {
        // A missing node reads as zero here, and as zero, false or empty text in the neighbouring
        // branches, so callers cannot tell it from a stored default.
        return node ? node->PeekInt() : 0;
    }
    else if constexpr (std::is_same_v<T, int64_t>)
    {
        return node ? node->PeekLong() : 0;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return node ? node->Value() : std::string();
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return node ? node->PeekFloat() : 0.f;
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return node ? node->PeekBool() : false;
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        WarnUnsupported(TypeName<T>());
        return T{};
    }
    else if constexpr (IsVector<T>::value)
    {
        using E = typename IsVector<T>::Element;
        T result{};
        // A missing node or one that is not an array gives an empty vector, without a log entry.
        if (!node || !node->IsArray())
            return result;
        // No element is skipped, so the result is as long as the array and positions are kept.
        for (int32_t i = 0; i < node->Count(); ++i)
            result.push_back(Deserialize<E>(node->Get(i)));
        return result;
    }
    else if constexpr (IsMap<T>::value)
    {
        using K = typename IsMap<T>::Key;
        using V = typename IsMap<T>::Value;
        T result{};
        if constexpr (!SupportedKey<K>)
        {
            ErrorKeyType(TypeName<K>());
            return result;
        }
        else
        {
            // As with vectors, a node of the wrong kind gives an empty map.
            if (!node || !node->IsObject())
                return result;
            for (const std::string& key : node->GetKeys())
            {
                if constexpr (std::is_same_v<K, std::string>)
                {
                    result[key] = Deserialize<V>(node->Get(key));
                }
                else
                {
                    int32_t number = 0;
                    if (!ParseIntKey(key, number))
                        continue;
                    // Different texts can name the same number: "1" and "01" both give 1, and the
                    // one read later replaces the other.
                    result[static_cast<K>(number)] = Deserialize<V>(node->Get(key));
                }
            }
            return result;
        }
    }
    else
    {
        static_assert(Described<T>, "the type lists no JSON fields (DescribeJsonFields)");
        // Starts from the type's own initializers, so T must be default-constructible. With a
        // member declared as 5 and no such key in the JSON, the result holds 5.
        T result{};
        if (!node || !node->IsObject())
            return result;
        // Goes through the described fields, not the node's keys, so unknown keys in the JSON are
        // ignored.
        for (const auto& field : JsonFields<T>::Of().Fields())
        {
            SimpleJson::JSONNodePtr member;
            if (node->TryGetValue(field.name, member) && member)
                field.read(result, member);
        }
        return result;
    }
}
}  // namespace JsonSerializerDetail

// The public face of the two templates above. When reading, T has to be named by the caller, as it
// cannot be deduced from a node or a text.
class JSONSerializer
{
public:
    template <class T>
    static SimpleJson::JSONNodePtr SerializeToNode(const T& obj)
    {
        return JsonSerializerDetail::Serialize(obj);
    }

    // The node's text; nullopt when the object gives none.
    template <class T>
    static std::optional<std::string> SerializeToJsonString(const T& obj)
    {
        auto node = SerializeToNode(obj);
        if (!node)
            return std::nullopt;
        return node->ToString();
    }

    template <class T>
    static T DeserializeFromJsonNode(const SimpleJson::JSONNodePtr& node)
    {
        return JsonSerializerDetail::Deserialize<T>(node);
    }

    template <class T>
    static T DeserializeFromJsonString(std::string_view text)
    {
        // The root follows the same rules as any inner node: the text [1,2] read as a map gives an
        // empty map, read as a vector of int32_t two elements.
        return DeserializeFromJsonNode<T>(SimpleJson::JSON::Parse(text));
    }

    // Null for pointers, zero for numbers, a default-made value otherwise.
    template <class T>
    static T GetDefault()
    {
        return T{};
    }
};
