#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/JSONNode.h"
#include "net/json/Decimal.h"
#include "net/json/DocumentArena.h"

namespace SimpleJson
{
// One scalar. Parsed scalars stay the exact text that arrived (String, quoted or bare) until a
// typed read converts them; each converting read (As...()) stores the value with the read's
// type, so Value() and the written form change with it:
//
//   read       ready when type is   else parses Value() as      when that fails
//   AsLong     Long                 signed 64-bit integer       AsDouble() truncated
//   AsULong    ULong                unsigned 64-bit integer     AsDouble() truncated (negative:
//   AsInt      Int                  signed 32-bit integer         through signed, reinterpreted)
//   AsUInt     UInt                 unsigned 32-bit integer
//   AsDouble   Double               floating number ("1,000")   0.0
//   AsFloat    (AsDouble() narrowed)
//   AsDecimal  Decimal              decimal number              0.0
//   AsBool     Bool                 "true"/"false", any case    true unless Value() is "0" or ""
//
// Out-of-range floating values saturate in the integer fallbacks; not-a-number gives 0.
// Peek...() (declared on JSONNode) returns the same values without converting.
class JSONData : public JSONNode
{
public:
    enum class DataType : int32_t
    {
        String = 0,
        Long = 1,
        ULong = 2,
        Int = 3,
        UInt = 4,
        Double = 5,
        Bool = 6,
        Decimal = 7,
    };

    // A String value; written between double quotes unless withQuote is false (bare numbers,
    // true, false and null of a parsed document, or a prepared number text).
    JSONData(std::string text, bool withQuote = true);
    JSONData(std::string_view text, bool withQuote = true);
    JSONData(const char* text, bool withQuote = true);
    explicit JSONData(bool value);
    explicit JSONData(double value);
    explicit JSONData(float value);
    explicit JSONData(const Decimal& value);
    // Signed integers (and unsigned up to 32 bits) become a Long, 64-bit unsigned a ULong.
    template <std::integral T>
    requires(!std::same_as<T, bool>) explicit JSONData(T value) : JSONNode(JSONNodeKind::Data)
    {
        if constexpr (std::is_signed_v<T> || sizeof(T) <= sizeof(uint32_t))
        {
            SetAsLong(static_cast<int64_t>(value));
        }
        else
        {
            SetAsULong(static_cast<uint64_t>(value));
        }
    }
    ~JSONData() override;

    DataType Type() const { return _dataType; }
    bool IsSimpleType() const { return _dataType != DataType::String; }
    bool WithQuote() const { return _dataWithQuote; }
    // The stored text while the type is String (empty for the other types).
    std::string_view RawText() const
    {
        return _dataType == DataType::String ? std::string_view(_text.data, _text.size) : std::string_view();
    }

    using JSONNode::Equals;
    std::string Value() const override;
    void SetValue(std::string_view value) override;
    // Appends Value() to out without a temporary.
    void AppendValue(std::string& out) const;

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

    int64_t PeekLong() const;
    uint64_t PeekULong() const;
    int32_t PeekInt() const;
    uint32_t PeekUInt() const;
    float PeekFloat() const;
    double PeekDouble() const;
    Decimal PeekDecimal() const;
    bool PeekBool() const;

    void ToStringBuilder(std::string& builder) const override;

private:
    friend class DocumentArena;
    friend class JSONParser;

    struct TextView
    {
        const char* data;
        size_t size;
    };

    // A scalar of a parsed document whose text stays in the document's arena.
    JSONData(std::string_view arenaText, bool withQuote, DocumentArena* arena)
        : JSONNode(JSONNodeKind::Data, arena), _dataWithQuote(withQuote)
    {
        _text = TextView{arenaText.data(), arenaText.size()};
    }

    // Stores a copy of the text, type String.
    void SetText(std::string_view text);
    // Leaves the String type: the text is dropped.
    void ClearText() { _owned.clear(); }

    bool _dataWithQuote = true;
    // A scalar of an arena whose text left the arena: the arena destroys it.
    bool _holdsMemory = false;
    DataType _dataType = DataType::String;
    // The text of a String value when it is not the arena's.
    std::string _owned;
    union
    {
        // String: the text, in _owned or in the arena.
        TextView _text = {"", 0};
        uint64_t _dataBuffer;
        Decimal _dataBufferDecimal;
    };
};
}  // namespace SimpleJson
