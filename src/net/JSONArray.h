#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/JSONNode.h"
#include "net/json/DocumentArena.h"

namespace SimpleJson
{
// An ordered list of nodes (null and lazy creators included). A position out of range reads as
// a lazy creator bound to the array; a write out of range appends; keys are ignored.
class JSONArray : public JSONNode, public std::enable_shared_from_this<JSONArray>
{
public:
    using List = std::vector<JSONNodeSlot, ArenaAllocator<JSONNodeSlot>>;

    JSONArray();
    explicit JSONArray(int32_t capacity);
    explicit JSONArray(const std::vector<JSONNodePtr>& nodes);
    // An array of a parsed document: its element list is kept in the document's arena.
    explicit JSONArray(std::shared_ptr<DocumentArena> arena);
    ~JSONArray() override;

    using JSONNode::Add;
    using JSONNode::Equals;
    void Add(std::string_view key, JSONNodePtr item) override;
    void Add(JSONNodePtr item) override;

    JSONNodePtr Get(int32_t index) override;
    void Set(int32_t index, JSONNodePtr value) override;
    JSONNodePtr Get(std::string_view key) override;
    void Set(std::string_view key, JSONNodePtr value) override;

    int32_t Count() const override { return static_cast<int32_t>(_list.size()); }
    using JSONNode::Remove;
    JSONNodePtr Remove(int32_t index) override;
    JSONNodePtr Remove(const JSONNodePtr& node) override;

    std::shared_ptr<JSONArray> AsArray() override;

    void ToStringBuilder(std::string& builder) const override;

    // The elements, in order.
    const List& Items() const { return _list; }
    void Reserve(size_t capacity) { _list.reserve(capacity); }
    List::const_iterator begin() const { return _list.begin(); }
    List::const_iterator end() const { return _list.end(); }

private:
    friend class JSONParser;

    // Declared first: the arena outlives the element list kept in it.
    std::shared_ptr<DocumentArena> _pin;
    List _list;
};
}  // namespace SimpleJson
