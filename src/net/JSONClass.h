#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/JSONNode.h"
#include "net/json/DocumentArena.h"

namespace SimpleJson
{
// The key of an object member: up to eight bytes kept in place, a longer key as a view of its
// document's arena (an object of a parsed document) or of a heap copy the key owns. Reads as a
// std::string_view.
class JSONKey
{
public:
    JSONKey() noexcept : _size(0), _flags(Inline) {}
    JSONKey(JSONKey&& other) noexcept : _storage(other._storage), _size(other._size), _flags(other._flags)
    {
        other._flags = Inline;
        other._size = 0;
    }
    JSONKey& operator=(JSONKey&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            _storage = other._storage;
            _size = other._size;
            _flags = other._flags;
            other._flags = Inline;
            other._size = 0;
        }
        return *this;
    }
    JSONKey(const JSONKey&) = delete;
    JSONKey& operator=(const JSONKey&) = delete;
    ~JSONKey() { Free(); }

    const char* data() const noexcept { return (_flags & Inline) != 0 ? _storage.bytes : _storage.pointer; }
    size_t size() const noexcept { return _size; }
    bool empty() const noexcept { return _size == 0; }
    std::string_view View() const noexcept { return {data(), _size}; }
    operator std::string_view() const noexcept { return View(); }
    std::string String() const { return std::string(View()); }

    friend bool operator==(const JSONKey& a, const JSONKey& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const JSONKey& a, std::string_view b) noexcept { return a.View() == b; }

private:
    friend class JSONClass;
    friend class JSONParser;

    static constexpr uint8_t Inline = 1;
    static constexpr uint8_t Owned = 2;

    // `stable` text outlives the key (the arena of the key's object, which keeps eight
    // readable bytes after every key); other text is copied.
    JSONKey(std::string_view text, bool stable) : _size(static_cast<uint32_t>(text.size()))
    {
        if (text.size() <= sizeof(_storage.bytes))
        {
            _flags = Inline;
            if (stable)
            {
                std::memcpy(_storage.bytes, text.data(), sizeof(_storage.bytes));
            }
            else
            {
                std::memcpy(_storage.bytes, text.data(), text.size());
            }
        }
        else if (stable)
        {
            _flags = 0;
            _storage.pointer = text.data();
        }
        else
        {
            _flags = Owned;
            char* copy = new char[text.size()];
            std::memcpy(copy, text.data(), text.size());
            _storage.pointer = copy;
        }
    }
    void Free() noexcept
    {
        if ((_flags & Owned) != 0)
        {
            delete[] _storage.pointer;
        }
    }

    union
    {
        const char* pointer;
        char bytes[8];
    } _storage;
    uint32_t _size;
    uint8_t _flags;
};

// A JSON object: key to node, enumerated in insertion order. Replacing the value of a key keeps
// the key's position. A missing key reads as a lazy creator bound to this object and key.
class JSONClass : public JSONNode, public std::enable_shared_from_this<JSONClass>
{
public:
    using Member = std::pair<JSONKey, JSONNodeSlot>;
    using Members = std::vector<Member, ArenaAllocator<Member>>;

    JSONClass();
    explicit JSONClass(int32_t capacity);
    // An object of a parsed document: its members are kept in the document's arena.
    explicit JSONClass(std::shared_ptr<DocumentArena> arena);
    ~JSONClass() override;

    // Stores or replaces; an empty key is replaced by a fresh unique identifier
    // ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx").
    using JSONNode::Add;
    using JSONNode::Equals;
    void Add(std::string_view key, JSONNodePtr item) override;

    // By position: the value in enumeration order (null when out of range); a write replaces
    // the value and keeps its key, and does nothing out of range.
    JSONNodePtr Get(int32_t index) override;
    void Set(int32_t index, JSONNodePtr value) override;
    // By key: the stored node (null when null was stored) or a lazy creator; a write stores or
    // replaces under exactly the given key.
    JSONNodePtr Get(std::string_view key) override;
    void Set(std::string_view key, JSONNodePtr value) override;

    int32_t Count() const override { return static_cast<int32_t>(_dict.size()); }
    JSONNodePtr Remove(std::string_view key) override;
    JSONNodePtr Remove(int32_t index) override;
    // Removes the first member whose value equals the node (AreEqual) and returns the node;
    // null when none does.
    JSONNodePtr Remove(const JSONNodePtr& node) override;
    std::vector<std::string> GetKeys() const override;

    bool ContainsKey(std::string_view key) const override;
    bool TryGetValue(std::string_view key, JSONNodePtr& value) const override;
    // The slot under the key, or nullptr when the key is absent. Valid until the object
    // changes; saves the reference-count traffic of TryGetValue on hot paths.
    const JSONNodeSlot* Find(std::string_view key) const
    {
        // The common case in line: a short key (told by its tag alone) in a small object.
        const size_t n = _tags.size();
        if (key.size() <= 3 && n <= 8)
        {
            const uint32_t tag = KeyTag(key);
            for (size_t i = 0; i < n; ++i)
            {
                if (_tags[i] == tag)
                {
                    return &_dict[i].second;
                }
            }
            return nullptr;
        }
        const int32_t position = IndexOf(key);
        return position < 0 ? nullptr : &_dict[static_cast<size_t>(position)].second;
    }

    std::shared_ptr<JSONClass> AsObject() override;

    void ToStringBuilder(std::string& builder) const override;
    // Like ToString, with this object's own keys in ascending order (nested values keep their
    // insertion order); two objects with the same members give the same text.
    std::string ToSortedString() const;
    // JSON text of the object, nullopt for null.
    static std::optional<std::string> ToText(const std::shared_ptr<JSONClass>& node);

    const Members& Items() const { return _dict; }
    void Reserve(size_t capacity)
    {
        _dict.reserve(capacity);
        _tags.reserve(capacity);
    }
    Members::const_iterator begin() const { return _dict.begin(); }
    Members::const_iterator end() const { return _dict.end(); }

private:
    friend class JSONParser;

    // Length and the first, second and third (or last) character of a key: keys of up to three
    // characters have distinct tags.
    static uint32_t KeyTag(std::string_view key)
    {
        const size_t n = key.size();
        const auto at = [&](size_t i)
        {
            return static_cast<uint32_t>(static_cast<unsigned char>(key[i]));
        };
        uint32_t tag = static_cast<uint32_t>(n < 255 ? n : 255);
        if (n > 0)
        {
            tag |= at(0) << 8;
        }
        if (n > 1)
        {
            tag |= at(1) << 16;
        }
        if (n > 2)
        {
            tag |= at(n > 3 ? n - 1 : 2) << 24;
        }
        return tag;
    }

    // Position of the key in _dict, or -1.
    int32_t IndexOf(std::string_view key) const;
    // `stable` keys outlive the object (text of its arena) and are not copied.
    void Store(std::string_view key, JSONNodeSlot&& value, bool stable = false);
    // Appends a member whose key is known to be absent and not empty.
    void AppendNew(std::string_view key, JSONNodeSlot&& value, bool stable = false);
    void IndexInsert(uint32_t position);
    void RebuildIndex();
    void DropIndex();
    // After members were appended without updating the index (only while it had none).
    void IndexAfterAppends()
    {
        if (!_index && _dict.size() >= IndexThreshold)
        {
            RebuildIndex();
        }
    }

    // Below this many members a linear scan beats hashing.
    static constexpr size_t IndexThreshold = 24;

    // Declared first: the arena outlives the member list kept in it.
    std::shared_ptr<DocumentArena> _pin;
    Members _dict;
    // A tag of each member's key, in member order, for a scan that touches only the tags.
    std::vector<uint32_t, ArenaAllocator<uint32_t>> _tags;
    // Open-addressing table of positions + 1 (0 is empty), built once the object is large
    // enough that a linear scan costs more than hashing.
    std::unique_ptr<uint32_t[]> _index;
    uint32_t _indexMask = 0;
};
}  // namespace SimpleJson
