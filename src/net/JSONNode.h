#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/json/Decimal.h"

namespace SimpleJson
{
class JSONNode;
class JSONArray;
class JSONClass;
class JSONData;
class JSONLazyCreator;

class DocumentArena;

using JSONNodePtr = std::shared_ptr<JSONNode>;

// A collection's reference to one of its elements or member values. A scalar parsed into the
// same document is referred to without a count of its own (the document's arena keeps it, and
// the collection keeps the arena); any other node is held by an owning pointer. Read as a
// JSONNodePtr, a slot always gives an owning pointer. Slots are not copied: a copy of the
// uncounted form would outlive its arena.
class JSONNodeSlot
{
public:
    JSONNodeSlot() noexcept = default;
    JSONNodeSlot(std::nullptr_t) noexcept {}
    JSONNodeSlot(JSONNodeSlot&&) noexcept = default;
    JSONNodeSlot& operator=(JSONNodeSlot&&) noexcept = default;
    JSONNodeSlot(const JSONNodeSlot&) = delete;
    JSONNodeSlot& operator=(const JSONNodeSlot&) = delete;

    JSONNode* get() const noexcept { return _node.get(); }
    JSONNode* operator->() const noexcept { return _node.get(); }
    JSONNode& operator*() const noexcept { return *_node; }
    explicit operator bool() const noexcept { return _node != nullptr; }

    // An owning pointer to the node (null for an empty slot).
    JSONNodePtr Share() const;
    operator JSONNodePtr() const { return Share(); }
    // Whether the slot holds the node without a count (a scalar of the collection's document).
    bool Borrowed() const noexcept { return _node != nullptr && _node.use_count() == 0; }
    // Owners of an owned node (0 for a borrowed one).
    long UseCount() const noexcept { return _node.use_count(); }

    friend bool operator==(const JSONNodeSlot& a, const JSONNodeSlot& b) noexcept
    {
        return a.get() == b.get();
    }
    friend bool operator==(const JSONNodeSlot& a, const JSONNodePtr& b) noexcept
    {
        return a.get() == b.get();
    }
    friend bool operator==(const JSONNodeSlot& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

private:
    friend class JSONNode;
    friend class JSONParser;

    explicit JSONNodeSlot(JSONNodePtr&& owned) noexcept : _node(std::move(owned)) {}
    static JSONNodeSlot Borrow(JSONNode* node) noexcept
    {
        JSONNodeSlot slot;
        slot._node = JSONNodePtr(JSONNodePtr(), node);
        return slot;
    }
    // The owning pointer, moved out (shared for a borrowed node).
    JSONNodePtr Release() &&;

    JSONNodePtr _node;
};

// Which concrete class a node is; saves a dynamic_cast on every access.
enum class JSONNodeKind : uint8_t
{
    Node = 0,
    Array = 1,
    Object = 2,
    Data = 3,
    LazyCreator = 4,
};

// Base of the JSON document model. Nodes are shared freely and know no parent.
//
// Reading a missing key never fails: objects and arrays hand out a JSONLazyCreator that counts
// as null (IsNull), reads as 0, false or "", and inserts itself into its container when written
// to or read through a converting typed accessor (AsInt() and friends).
//
// Converting reads (AsInt(), AsDouble(), ...) change a scalar's stored type to the one read, so
// its Value() and written form follow. The Peek...() reads give the same answer and change
// nothing, which lets one key be read as two types; on anything but a scalar they give 0,
// false or "" instead of failing.
//
// The converting typed accessors fail with std::logic_error("not implemented") on objects and
// arrays, as on the base class.
class JSONNode
{
public:
    virtual ~JSONNode();
    JSONNode(const JSONNode&) = delete;
    JSONNode& operator=(const JSONNode&) = delete;

    JSONNodeKind Kind() const { return _kind; }
    bool IsArray() const { return _kind == JSONNodeKind::Array; }
    bool IsObject() const { return _kind == JSONNodeKind::Object; }
    bool IsData() const { return _kind == JSONNodeKind::Data; }
    bool IsLazyCreator() const { return _kind == JSONNodeKind::LazyCreator; }

    // Identity (a lazy creator also equals null).
    virtual bool Equals(const JSONNode* other) const;
    bool Equals(const JSONNodePtr& other) const { return Equals(other.get()); }
    virtual size_t GetHashCode() const;

    // Compact JSON text: no white space, members in insertion order.
    virtual std::string ToString() const;
    virtual void ToStringBuilder(std::string& builder) const;

    virtual void Add(std::string_view key, JSONNodePtr item);
    // Add("", item).
    virtual void Add(JSONNodePtr item);

    // Item by position.
    virtual JSONNodePtr Get(int32_t index);
    virtual void Set(int32_t index, JSONNodePtr value);
    // Item by key.
    virtual JSONNodePtr Get(std::string_view key);
    virtual void Set(std::string_view key, JSONNodePtr value);
    JSONNodePtr operator[](int32_t index) { return Get(index); }
    JSONNodePtr operator[](std::string_view key) { return Get(key); }

    // The scalar's text ("" for objects, arrays and lazy creators); writing stores a quoted text.
    virtual std::string Value() const;
    virtual void SetValue(std::string_view value);

    virtual int32_t Count() const;
    virtual JSONNodePtr Remove(std::string_view key);
    virtual JSONNodePtr Remove(int32_t index);
    virtual JSONNodePtr Remove(const JSONNodePtr& node);
    // Keys of an object in order; empty for every other node.
    virtual std::vector<std::string> GetKeys() const;

    // Converting typed reads and writes.
    virtual int64_t AsLong();
    virtual void SetAsLong(int64_t value);
    virtual uint64_t AsULong();
    virtual void SetAsULong(uint64_t value);
    virtual int32_t AsInt();
    virtual void SetAsInt(int32_t value);
    virtual uint32_t AsUInt();
    virtual void SetAsUInt(uint32_t value);
    virtual float AsFloat();
    virtual void SetAsFloat(float value);
    virtual double AsDouble();
    virtual void SetAsDouble(double value);
    virtual Decimal AsDecimal();
    virtual void SetAsDecimal(const Decimal& value);
    virtual bool AsBool();
    virtual void SetAsBool(bool value);

    // This node as an array or object, else null (a lazy creator attaches a new empty one).
    virtual std::shared_ptr<JSONArray> AsArray();
    virtual std::shared_ptr<JSONClass> AsObject();

    virtual bool ContainsKey(std::string_view key) const;
    virtual bool TryGetValue(std::string_view key, JSONNodePtr& value) const;

    // Non-converting typed reads: the value the matching As...() read would return, with the node
    // left exactly as it was. 0, false or "" for anything but a scalar.
    // (Only scalars have a reading; the kind test spares records a virtual call per property.)
    int64_t PeekLong() const { return IsData() ? ScalarPeekLong() : 0; }
    uint64_t PeekULong() const { return IsData() ? ScalarPeekULong() : 0; }
    int32_t PeekInt() const { return IsData() ? ScalarPeekInt() : 0; }
    uint32_t PeekUInt() const { return IsData() ? ScalarPeekUInt() : 0; }
    float PeekFloat() const { return IsData() ? ScalarPeekFloat() : 0.0f; }
    double PeekDouble() const { return IsData() ? ScalarPeekDouble() : 0.0; }
    Decimal PeekDecimal() const { return IsData() ? ScalarPeekDecimal() : Decimal(); }
    bool PeekBool() const { return IsData() ? ScalarPeekBool() : false; }
    std::string PeekString() const { return Value(); }

    // Null-comparison of the model: true for a null pointer and for a lazy creator.
    static bool IsNull(const JSONNode* node) { return node == nullptr || node->IsLazyCreator(); }
    static bool IsNull(const JSONNodePtr& node) { return IsNull(node.get()); }
    // Node equality of the model: both null (as above), else identity.
    static bool AreEqual(const JSONNode* a, const JSONNode* b);
    static bool AreEqual(const JSONNodePtr& a, const JSONNodePtr& b) { return AreEqual(a.get(), b.get()); }
    // Conversion to text: nullopt when the node counts as null, else its Value().
    static std::optional<std::string> ToText(const JSONNodePtr& node);

    // Conversions to a node: text gives a quoted String; signed integers up to 64 bits and
    // unsigned ones up to 16 bits a Long; uint32 and uint64 a ULong; double and float a Double;
    // Decimal a Decimal; bool a Bool.
    static JSONNodePtr From(std::string_view text);
    static JSONNodePtr From(const char* text) { return From(std::string_view(text)); }
    static JSONNodePtr From(const std::string& text) { return From(std::string_view(text)); }
    static JSONNodePtr From(std::string&& text);
    static JSONNodePtr From(bool value);
    static JSONNodePtr From(double value);
    static JSONNodePtr From(const Decimal& value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) static JSONNodePtr From(T value)
    {
        if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(uint32_t))
        {
            return FromLong(static_cast<int64_t>(value));
        }
        else
        {
            return FromULong(static_cast<uint64_t>(value));
        }
    }

    // The arena of the parsed document this node belongs to, or null for a node made in code.
    DocumentArena* Arena() const { return _arena; }

protected:
    explicit JSONNode(JSONNodeKind kind, DocumentArena* arena = nullptr) : _arena(arena), _kind(kind) {}

    // The slot a collection stores for a node: uncounted for a scalar of its own arena.
    JSONNodeSlot Adopt(JSONNodePtr&& node) const
    {
        if (_arena != nullptr && node && node->_arena == _arena && node->IsData())
        {
            return JSONNodeSlot::Borrow(node.get());
        }
        return JSONNodeSlot(std::move(node));
    }
    static JSONNodePtr Take(JSONNodeSlot&& slot) { return std::move(slot).Release(); }

    // Destructors of containers release their children through these, so that a deep tree is
    // released by a loop once the nesting passes a bound instead of by unbounded recursion.
    // BeginRelease returns false when the caller is too deep: it must then hand its unique
    // container children to Defer and let the outermost release destroy them.
    static bool BeginRelease();
    static void EndRelease();
    static void Defer(JSONNodePtr&& container);

private:
    // The readings of a JSONData (defined with it).
    int64_t ScalarPeekLong() const;
    uint64_t ScalarPeekULong() const;
    int32_t ScalarPeekInt() const;
    uint32_t ScalarPeekUInt() const;
    float ScalarPeekFloat() const;
    double ScalarPeekDouble() const;
    Decimal ScalarPeekDecimal() const;
    bool ScalarPeekBool() const;

    static JSONNodePtr FromLong(int64_t value);
    static JSONNodePtr FromULong(uint64_t value);

    DocumentArena* _arena;
    JSONNodeKind _kind;
};
}  // namespace SimpleJson
