#pragma once

#include <cstdint>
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
// A JSON object: key to node, enumerated in insertion order. Replacing the value of a key keeps
// the key's position. A missing key reads as a lazy creator bound to this object and key.
class JSONClass : public JSONNode, public std::enable_shared_from_this<JSONClass>
{
public:
    using Member = std::pair<std::string, JSONNodeSlot>;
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
    const JSONNodeSlot* Find(std::string_view key) const;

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

    // Position of the key in _dict, or -1.
    int32_t IndexOf(std::string_view key) const;
    void Store(std::string_view key, JSONNodeSlot&& value);
    // Appends a member whose key is known to be absent and not empty.
    void AppendNew(std::string_view key, JSONNodeSlot&& value);
    void IndexInsert(uint32_t position);
    void RebuildIndex();
    void DropIndex();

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
