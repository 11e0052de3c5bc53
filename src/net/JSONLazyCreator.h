#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/JSONNode.h"

namespace SimpleJson
{
// Stand-in for a member or element that is not there. Counts as null, reads as 0, false or ""
// and is never written as part of a document. Writing through it, or a converting typed read,
// attaches a value to the container it came from (under its key, or appended when it has
// none), creating intermediate objects and arrays through a chain of lazy creators:
// reads attach the type's zero (a Long 0 for the integer reads, a Double 0 for AsDouble,
// AsFloat and AsDecimal, false for AsBool, a new empty array or object for AsArray/AsObject).
// A lazy creator attaches once; a second attach fails with std::logic_error.
// Peek...() reads give 0, false or "" and attach nothing.
class JSONLazyCreator : public JSONNode, public std::enable_shared_from_this<JSONLazyCreator>
{
public:
    explicit JSONLazyCreator(JSONNodePtr node);
    JSONLazyCreator(JSONNodePtr node, std::string key);
    ~JSONLazyCreator() override;

    bool Equals(const JSONNode* other) const override;
    using JSONNode::Equals;
    std::string ToString() const override;
    void ToStringBuilder(std::string& builder) const override;

    void Add(std::string_view key, JSONNodePtr item) override;
    void Add(JSONNodePtr item) override;
    JSONNodePtr Get(int32_t index) override;
    void Set(int32_t index, JSONNodePtr value) override;
    JSONNodePtr Get(std::string_view key) override;
    void Set(std::string_view key, JSONNodePtr value) override;

    int64_t AsLong() override;
    void SetAsLong(int64_t value) override;
    uint64_t AsULong() override;
    void SetAsULong(uint64_t value) override;
    int32_t AsInt() override;
    void SetAsInt(int32_t value) override;
    uint32_t AsUInt() override;
    void SetAsUInt(uint32_t value) override;
    float AsFloat() override;
    void SetAsFloat(float value) override;
    double AsDouble() override;
    void SetAsDouble(double value) override;
    Decimal AsDecimal() override;
    void SetAsDecimal(const Decimal& value) override;
    bool AsBool() override;
    void SetAsBool(bool value) override;
    std::shared_ptr<JSONArray> AsArray() override;
    std::shared_ptr<JSONClass> AsObject() override;

    // The container and key it stands for (the container is null once attached).
    const JSONNodePtr& Container() const { return _node; }
    const std::optional<std::string>& Key() const { return _key; }

private:
    void Attach(JSONNodePtr value);

    JSONNodePtr _node;
    std::optional<std::string> _key;
};
}  // namespace SimpleJson
