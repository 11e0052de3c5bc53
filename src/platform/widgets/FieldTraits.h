/*
 * Converts template JSON into typed field values in two stages and copies live values to clones.
 * Parse runs once per template value: it checks the JSON and leaves a function in `out`, which
 * later produces the value for each instance from a RefResolver. Plain values are captured
 * ready-made, while references and assets stay as text until then. On failure Parse returns false
 * with the reason in ParseContext and leaves `out` untouched. Copy passes values through, except
 * that references, alone or inside lists, go through RefMap. The general template is only
 * declared, so a field type without a specialization does not compile.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Bounds.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/widgets/AnimationCurve.h"
#include "platform/widgets/Asset.h"
#include "platform/widgets/AssetStore.h"
#include "platform/widgets/JsonValue.h"

namespace Toolkit
{
// Resolves the reference paths of a template while it is instantiated: "." is the instance's
// root, "A/B" a descendant by child names; a component reference may end in "#n" for the n-th
// component of its type on that object.
class RefResolver
{
public:
    // A null result makes the reference parser call Missing and produce an empty reference.
    virtual Engine::SceneObject* ResolveObject(std::string_view path) const = 0;
    // A path or asset that names nothing; logged once per instantiation.
    virtual void Missing(std::string_view what) const = 0;

protected:
    // Protected and not virtual: nobody can delete a resolver through this interface, so its
    // lifetime stays with whoever created the concrete object.
    ~RefResolver() = default;
};

// Maps the objects of a cloned subtree to their copies; anything outside maps to itself.
class RefMap
{
public:
    // Reference copying compares the result with the argument by address, so returning the same
    // pointer means "keep the original reference".
    virtual Engine::Object* Map(Engine::Object* original) const = 0;

protected:
    // Protected for the same reason as in RefResolver: the interface never owns the map.
    ~RefMap() = default;
};

// What a field parser collects besides the value: the reason of a failure and the reference
// paths, which the template reader checks against its nodes.
struct ParseContext
{
    // Set by the parser that fails; a list parser then puts the item's index in front of it.
    std::string error;
    // Paths are stored without their "#n" suffix. Null and empty references add nothing, and paths
    // gathered before a later failure stay here.
    std::vector<std::string> objectPaths;
};

// A template value converted once at load and produced again for each instance.
template <class T>
using Resolved = std::function<T(const RefResolver&)>;

// Wraps a value that does not depend on the instance, so that plain fields have the same form as
// references and ignore the resolver.
template <class T>
Resolved<T> Constant(T value)
{
    return [value = std::move(value)](const RefResolver&)
    {
        // The lambda is not mutable, so this copies the captured value; every instance gets its
        // own and can change it without touching the template.
        return value;
    };
}

// How one C++ type of field is read from a template and copied between instances.
template <class T, class Enable = void>
struct FieldTraits;

namespace Detail
{
// Checks the JSON type and words the failure. `kind` carries its own article, as TypeName does,
// which gives for example "expected a bool, found a number".
inline bool Expect(const JsonValue& v, JsonValue::Type type, const char* kind, ParseContext& ctx)
{
    if (v.type == type)
        return true;
    ctx.error = std::string("expected ") + kind + ", found " + JsonValue::TypeName(v.type);
    return false;
}

// Reads a number array into `out`, which must have room for maxCount floats. Slots beyond the
// array's length are not written, so callers fill them with defaults first. A failure halfway
// leaves the earlier slots already overwritten.
inline bool Floats(const JsonValue& v, size_t minCount, size_t maxCount, float* out, ParseContext& ctx)
{
    if (!v.IsArray() || v.items.size() < minCount || v.items.size() > maxCount)
    {
        // The upper bound is named only when it differs: "an array of 4 numbers", but "an array of
        // 2 to 3 numbers".
        ctx.error = "expected an array of " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
        return false;
    }
    for (size_t i = 0; i < v.items.size(); ++i)
    {
        if (!v.items[i].IsNumber())
        {
            ctx.error = "expected a number in the array";
            return false;
        }
        out[i] = static_cast<float>(v.items[i].number);
    }
    return true;
}

// "path" or "path#n".
inline void SplitRef(std::string_view text, std::string_view& path, size_t& index)
{
    // Start from "no suffix", so that each early return below leaves the whole text as the path
    // with index 0. The path is a view into the text and must be copied if it is to outlive it.
    path = text;
    index = 0;
    // The last '#' counts: "A#1#2" gives the path "A#1" and index 2.
    const size_t hash = text.rfind('#');
    if (hash == std::string_view::npos)
        return;
    size_t n = 0;
    for (size_t i = hash + 1; i < text.size(); ++i)
    {
        // A non-digit means the '#' belongs to the name, so "A#x" stays whole. Testing n before it
        // is multiplied keeps it from overflowing: "A#1234567" has n = 123456 when the 7 arrives,
        // and the text is kept whole as a path.
        if (text[i] < '0' || text[i] > '9' || n > 100000)
            return;
        n = n * 10 + static_cast<size_t>(text[i] - '0');
    }
    // A '#' at the very end has no digits after it, so "A#" is also a plain path.
    if (hash + 1 == text.size())
        return;
    path = text.substr(0, hash);
    index = n;
}
}  // namespace Detail

template <>
struct FieldTraits<bool>
{
    static std::string Kind() { return "bool"; }
    static bool Parse(const JsonValue& v, Resolved<bool>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::Bool, "a bool", ctx))
            return false;
        out = Constant(v.boolean);
        return true;
    }
    static bool Copy(bool v, const RefMap&) { return v; }
};

// Covers integers of every width and sign; bool is excluded because it has its own specialization
// and JSON type.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static std::string Kind()
    {
        // The name is built from the width, such as "int32" for a signed type of 4 bytes or
        // "uint8" for an unsigned one of 1.
        return std::is_signed_v<T> ? "int" + std::to_string(8 * sizeof(T))
                                   : "uint" + std::to_string(8 * sizeof(T));
    }
    static bool Parse(const JsonValue& v, Resolved<T>& out, ParseContext& ctx)
    {
        // The JSON reader sets isInteger only for literals without a fraction or exponent that fit
        // 64 signed bits. So 1.0 and 1e3 are refused here although their values are whole.
        if (!v.IsNumber() || !v.isInteger)
        {
            ctx.error = "expected an integer";
            return false;
        }
        if (v.integer < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (std::is_unsigned_v<T> && v.integer < 0) ||
            static_cast<uint64_t>(v.integer) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        {
            ctx.error = "integer out of range";
            return false;
        }
        out = Constant(static_cast<T>(v.integer));
        return true;
    }
    static T Copy(T v, const RefMap&) { return v; }
};

// Enums are written as numbers in the template, not as enumerator names.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>>
{
    using U = std::underlying_type_t<T>;
    static std::string Kind() { return "enum"; }
    static bool Parse(const JsonValue& v, Resolved<T>& out, ParseContext& ctx)
    {
        // The underlying type's parser is run for its checks and error text; its result is dropped
        // and the value is cast from the JSON integer below. Whether an enumerator has that value
        // is not checked.
        Resolved<U> raw;
        if (!FieldTraits<U>::Parse(v, raw, ctx))
            return false;
        out = Constant(static_cast<T>(static_cast<U>(v.integer)));
        return true;
    }
    static T Copy(T v, const RefMap&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static std::string Kind() { return sizeof(T) == 4 ? "float" : "double"; }
    static bool Parse(const JsonValue& v, Resolved<T>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::Number, "a number", ctx))
            return false;
        // Integer literals arrive here too, since the reader fills `number` for them as well.
        const T value = static_cast<T>(v.number);
        // Tested after the conversion, because narrowing can overflow: 1e39 is a finite double but
        // becomes infinite as a float.
        if (!std::isfinite(value))
        {
            ctx.error = "number out of range";
            return false;
        }
        out = Constant(value);
        return true;
    }
    static T Copy(T v, const RefMap&) { return v; }
};

template <>
struct FieldTraits<std::string>
{
    static std::string Kind() { return "string"; }
    // Null is not taken as an empty string here, unlike for references and assets, where it means
    // none.
    static bool Parse(const JsonValue& v, Resolved<std::string>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::String, "a string", ctx))
            return false;
        out = Constant(v.text);
        return true;
    }
    static std::string Copy(const std::string& v, const RefMap&) { return v; }
};

// Generates the traits of a type built from up to four floats. Build is pasted into Parse, so it
// can use the local array `f` and the JSON value `v`. The array holds four slots, so MaxCount must
// not exceed 4.
#define TOOLKIT_FLOAT_TUPLE_TRAITS(Type, Name, MinCount, MaxCount, Build)             \
    template <>                                                                       \
    struct FieldTraits<Type>                                                          \
    {                                                                                 \
        static std::string Kind() { return Name; }                                    \
        static bool Parse(const JsonValue& v, Resolved<Type>& out, ParseContext& ctx) \
        {                                                                             \
            float f[4] = {0, 0, 0, 1};                                                \
            if (!Detail::Floats(v, MinCount, MaxCount, f, ctx))                       \
                return false;                                                         \
            out = Constant(Build);                                                    \
            return true;                                                              \
        }                                                                             \
        static Type Copy(const Type& v, const RefMap&) { return v; }                  \
    }

TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Vector2, "vector2", 2, 2, Engine::Vector2(f[0], f[1]));
// A third number is optional, so [3, 4] gives (3, 4, 0).
TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Vector3, "vector3", 2, 3,
                           Engine::Vector3(f[0], f[1], v.items.size() > 2 ? f[2] : 0));
TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Vector4, "vector4", 4, 4, Engine::Vector4(f[0], f[1], f[2], f[3]));
// With three numbers the fourth slot keeps its preset 1, so [1, 0, 0] gives the same colour as [1,
// 0, 0, 1].
TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Color, "color", 3, 4, Engine::Color(f[0], f[1], f[2], f[3]));
TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Rect, "rect", 4, 4, Engine::Rect(f[0], f[1], f[2], f[3]));
// Euler angles in degrees.
TOOLKIT_FLOAT_TUPLE_TRAITS(Engine::Quaternion, "rotation", 3, 3, Engine::Quaternion::Euler(f[0], f[1], f[2]));
#undef TOOLKIT_FLOAT_TUPLE_TRAITS

template <>
struct FieldTraits<Engine::Bounds>
{
    static std::string Kind() { return "bounds"; }
    // [cx, cy, cz, sx, sy, sz]: centre and full size.
    static bool Parse(const JsonValue& v, Resolved<Engine::Bounds>& out, ParseContext& ctx)
    {
        // Six slots are needed, two more than the macro's array has. They need no defaults,
        // because Floats succeeds only when it has written all six.
        float f[6];
        if (!Detail::Floats(v, 6, 6, f, ctx))
            return false;
        out = Constant(Engine::Bounds({f[0], f[1], f[2]}, {f[3], f[4], f[5]}));
        return true;
    }
    static Engine::Bounds Copy(const Engine::Bounds& v, const RefMap&) { return v; }
};

// [[time, value], [time, value, inTangent, outTangent], ...]
template <>
struct FieldTraits<AnimationCurve>
{
    static std::string Kind() { return "curve"; }
    static bool Parse(const JsonValue& v, Resolved<AnimationCurve>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::Array, "an array of keys", ctx))
            return false;
        std::vector<AnimationCurve::Key> keys;
        // Keys are handed to the curve in the order written, and an empty array gives a curve
        // without keys.
        for (const JsonValue& item : v.items)
        {
            // Zeros stand in for the tangents of a two-number key: [1, 5] becomes {1, 5, 0, 0}.
            float f[4] = {0, 0, 0, 0};
            // Three numbers are refused, as one tangent without the other has no meaning in this
            // form. The count is settled first, so Floats gets it as both bounds and only checks
            // that the items are numbers.
            if (!item.IsArray() || (item.items.size() != 2 && item.items.size() != 4) ||
                !Detail::Floats(item, item.items.size(), item.items.size(), f, ctx))
            {
                // Replaces whatever Floats reported, so that every malformed key gives the same
                // message.
                ctx.error = "expected a key of 2 or 4 numbers";
                return false;
            }
            keys.push_back({f[0], f[1], f[2], f[3]});
        }
        out = Constant(AnimationCurve(std::move(keys)));
        return true;
    }
    static AnimationCurve Copy(const AnimationCurve& v, const RefMap&) { return v; }
};

// A reference to a scene object or a component, written as a path; null or "" is no reference.
template <class T>
struct FieldTraits<Engine::Ref<T>>
{
    static std::string Kind() { return "ref"; }
    static bool Parse(const JsonValue& v, Resolved<Engine::Ref<T>>& out, ParseContext& ctx)
    {
        if (v.IsNull() || (v.IsString() && v.text.empty()))
        {
            out = Constant(Engine::Ref<T>());
            return true;
        }
        if (!Detail::Expect(v, JsonValue::Type::String, "a reference path", ctx))
            return false;
        std::string_view path;
        size_t index = 0;
        Detail::SplitRef(v.text, path, index);
        // Recorded while parsing, before any instance exists, so a wrong path can be noticed when
        // the template is loaded.
        ctx.objectPaths.emplace_back(path);
        // The closure owns copies of both strings, since `path` was a view into the JSON value,
        // which may be gone when an instance is made. The full text is kept for messages that show
        // the suffix.
        out = [text = v.text, path = std::string(path), index](const RefResolver& resolver)
        {
            Engine::SceneObject* object = resolver.ResolveObject(path);
            if (!object)
            {
                // A missing target is reported but does not stop the instantiation; the field just
                // gets an empty reference.
                resolver.Missing("object '" + text + "'");
                return Engine::Ref<T>();
            }
            if constexpr (std::is_same_v<T, Engine::SceneObject>)
            {
                (void)index;
                // An object reference ignores the index: for "A#2" the suffix has been cut off and
                // A itself is used.
                return Engine::Ref<T>(object);
            }
            else
            {
                // The index counts only components that match T, from 0. Without a suffix it is 0
                // and picks the first; "A#1" needs at least two.
                auto found = object->GetComponents<T>();
                if (index >= found.size())
                {
                    resolver.Missing("component '" + text + "'");
                    return Engine::Ref<T>();
                }
                return Engine::Ref<T>(found[index]);
            }
        };
        return true;
    }
    static Engine::Ref<T> Copy(const Engine::Ref<T>& v, const RefMap& map)
    {
        T* target = v.Get();
        if (!target)
            return {};
        Engine::Object* mapped = map.Map(target);
        // Both sides are compared as Object pointers, because the address of a T may differ from
        // that of its Object base.
        if (mapped == static_cast<Engine::Object*>(target))
            return v;
        // Map returns the base type, so the copy has to be cast back to T before it can be
        // referenced.
        return Engine::Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// A shared asset named in the asset store; null or "" is none. Resolved when instantiated.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>
{
    static std::string Kind() { return "asset"; }
    static bool Parse(const JsonValue& v, Resolved<std::shared_ptr<T>>& out, ParseContext& ctx)
    {
        if (v.IsNull() || (v.IsString() && v.text.empty()))
        {
            out = Constant(std::shared_ptr<T>());
            return true;
        }
        if (!Detail::Expect(v, JsonValue::Type::String, "an asset name", ctx))
            return false;
        // Only the name is kept, and the store is asked at each instantiation. The asset therefore
        // need not be there when the template loads, and a wrong name shows up only through
        // Missing.
        out = [name = v.text](const RefResolver& resolver)
        {
            auto asset = AssetStore::Find<T>(name);
            if (!asset)
                resolver.Missing("asset '" + name + "'");
            return asset;
        };
        return true;
    }
    // The clone shares the asset with its original; only the pointer is copied.
    static std::shared_ptr<T> Copy(const std::shared_ptr<T>& v, const RefMap&) { return v; }
};

template <class T>
struct FieldTraits<std::vector<T>>
{
    // Built recursively, so nested lists read like "list<list<float>>".
    static std::string Kind() { return "list<" + FieldTraits<T>::Kind() + ">"; }
    static bool Parse(const JsonValue& v, Resolved<std::vector<T>>& out, ParseContext& ctx)
    {
        if (!Detail::Expect(v, JsonValue::Type::Array, "an array", ctx))
            return false;
        std::vector<Resolved<T>> items;
        items.reserve(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
        {
            Resolved<T> item;
            if (!FieldTraits<T>::Parse(v.items[i], item, ctx))
            {
                // Each list level adds its own prefix, so an error in a nested list reads like
                // "item 1: item 0: expected an integer".
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
            items.push_back(std::move(item));
        }
        // The converted items are resolved afresh for each instance. An item whose target is
        // missing still yields an empty entry, so the list keeps its length and the other items
        // their positions.
        out = [items = std::move(items)](const RefResolver& resolver)
        {
            std::vector<T> result;
            result.reserve(items.size());
            for (const auto& item : items)
                result.push_back(item(resolver));
            return result;
        };
        return true;
    }
    static std::vector<T> Copy(const std::vector<T>& v, const RefMap& map)
    {
        std::vector<T> result;
        result.reserve(v.size());
        // Copied item by item rather than as a whole, so that references inside the list are
        // remapped to the clone.
        for (const auto& item : v)
            result.push_back(FieldTraits<T>::Copy(item, map));
        return result;
    }
};
}  // namespace Toolkit
