#include "net/JSONData.h"

#include <bit>
#include <cmath>
#include <utility>

#include "net/json/JSONNumber.h"
#include "net/json/JSONWriter.h"

namespace SimpleJson
{
namespace
{
// The value's text without a copy for the String type; other types format into `scratch`.
std::string_view TextOf(const JSONData& data, std::string& scratch)
{
    if (data.Type() == JSONData::DataType::String)
    {
        return data.RawText();
    }
    data.AppendValue(scratch);
    return scratch;
}

double BitsToDouble(uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

uint64_t DoubleToBits(double value)
{
    return std::bit_cast<uint64_t>(value);
}
}  // namespace

JSONData::JSONData(std::string text, bool withQuote)
    : JSONNode(JSONNodeKind::Data), _dataWithQuote(withQuote), _owned(std::move(text))
{
    _text = TextView{_owned.data(), _owned.size()};
}

JSONData::JSONData(std::string_view text, bool withQuote)
    : JSONNode(JSONNodeKind::Data), _dataWithQuote(withQuote), _owned(text)
{
    _text = TextView{_owned.data(), _owned.size()};
}

JSONData::JSONData(const char* text, bool withQuote) : JSONData(std::string_view(text), withQuote) {}

void JSONData::SetText(std::string_view text)
{
    _owned.assign(text);
    if (Arena() != nullptr && !_holdsMemory && _owned.capacity() > std::string().capacity())
    {
        _holdsMemory = true;
        Arena()->HoldsMemory(this);
    }
    _text = TextView{_owned.data(), _owned.size()};
    _dataType = DataType::String;
}

JSONData::JSONData(bool value) : JSONNode(JSONNodeKind::Data)
{
    SetAsBool(value);
}

JSONData::JSONData(double value) : JSONNode(JSONNodeKind::Data)
{
    SetAsDouble(value);
}

JSONData::JSONData(float value) : JSONNode(JSONNodeKind::Data)
{
    SetAsFloat(value);
}

JSONData::JSONData(const Decimal& value) : JSONNode(JSONNodeKind::Data)
{
    SetAsDecimal(value);
}

JSONData::~JSONData() = default;

void JSONData::AppendValue(std::string& out) const
{
    switch (_dataType)
    {
        case DataType::String:
            out.append(_text.data, _text.size);
            break;
        case DataType::Long:
        case DataType::Int:
            JSONNumber::AppendInt64(static_cast<int64_t>(_dataBuffer), out);
            break;
        case DataType::ULong:
        case DataType::UInt:
            JSONNumber::AppendUInt64(_dataBuffer, out);
            break;
        case DataType::Double:
            JSONNumber::AppendDouble(BitsToDouble(_dataBuffer), out);
            break;
        case DataType::Bool:
            out.append(_dataBuffer != 0 ? "true" : "false");
            break;
        case DataType::Decimal:
            _dataBufferDecimal.AppendTo(out);
            break;
    }
}

std::string JSONData::Value() const
{
    if (_dataType == DataType::String)
    {
        return std::string(_text.data, _text.size);
    }
    std::string text;
    AppendValue(text);
    return text;
}

void JSONData::SetValue(std::string_view value)
{
    SetText(value);
    _dataWithQuote = true;
}

void JSONData::ToStringBuilder(std::string& builder) const
{
    if (_dataType != DataType::String)
    {
        AppendValue(builder);
        return;
    }
    if (_dataWithQuote)
    {
        builder.push_back('"');
        JSONWriter::Escape(RawText(), builder);
        builder.push_back('"');
    }
    else
    {
        JSONWriter::EscapeBare(RawText(), builder);
    }
}

// Peeks compute what the converting read returns; the converting read stores it afterwards.
// Where a read falls back to AsDouble(), the fallback converts through Double first, which
// leaves the same final state as storing the read's own type directly.
//
// A value stored with another number type reads as if its text were parsed, without making
// the text: an integer's text is its exact decimal form, so it reads as itself where it fits and
// otherwise through its nearest double; a Bool's text ("true", "false") is no number and reads
// as 0. A Double's 15-digit text can round a fraction to a whole number (0.9999999999999999 is
// written 1), so only whole, infinite and not-a-number values take the direct path there.

namespace
{
bool IsInteger(JSONData::DataType type)
{
    return type == JSONData::DataType::Long || type == JSONData::DataType::Int ||
           type == JSONData::DataType::ULong || type == JSONData::DataType::UInt;
}

bool IsSigned(JSONData::DataType type)
{
    return type == JSONData::DataType::Long || type == JSONData::DataType::Int;
}

// A Double whose text is no fraction (or no number): integer reads truncate it directly.
bool WholeOrNotFinite(double value)
{
    return !std::isfinite(value) || value == std::trunc(value);
}

// An integer read of a stored integer: the value where it fits T, else T's truncation of the
// nearest double (which saturates), as parsing the decimal text and falling back would give.
template <typename T>
T FromStoredInteger(bool isSigned, uint64_t bits, T (*truncate)(double))
{
    if (isSigned)
    {
        const int64_t value = static_cast<int64_t>(bits);
        if (std::in_range<T>(value))
        {
            return static_cast<T>(value);
        }
        return truncate(static_cast<double>(value));
    }
    if (std::in_range<T>(bits))
    {
        return static_cast<T>(bits);
    }
    return truncate(static_cast<double>(bits));
}
}  // namespace

int64_t JSONData::PeekLong() const
{
    if (_dataType == DataType::String)
    {
        int64_t parsed;
        return JSONNumber::ParseInt64(RawText(), parsed) ? parsed : JSONNumber::TruncateToInt64(PeekDouble());
    }
    if (_dataType == DataType::Long)
    {
        return static_cast<int64_t>(_dataBuffer);
    }
    if (IsInteger(_dataType))
    {
        return FromStoredInteger<int64_t>(IsSigned(_dataType), _dataBuffer, &JSONNumber::TruncateToInt64);
    }
    if (_dataType == DataType::Bool)
    {
        return 0;
    }
    if (_dataType == DataType::Double && WholeOrNotFinite(BitsToDouble(_dataBuffer)))
    {
        return JSONNumber::TruncateToInt64(BitsToDouble(_dataBuffer));
    }
    int64_t value;
    std::string scratch;
    if (JSONNumber::ParseInt64(TextOf(*this, scratch), value))
    {
        return value;
    }
    return JSONNumber::TruncateToInt64(PeekDouble());
}

uint64_t JSONData::PeekULong() const
{
    if (_dataType == DataType::String)
    {
        uint64_t parsed;
        return JSONNumber::ParseUInt64(RawText(), parsed) ? parsed
                                                          : JSONNumber::TruncateToUInt64(PeekDouble());
    }
    if (_dataType == DataType::ULong)
    {
        return _dataBuffer;
    }
    if (IsInteger(_dataType))
    {
        if (IsSigned(_dataType) && static_cast<int64_t>(_dataBuffer) < 0)
        {
            return JSONNumber::TruncateToUInt64(static_cast<double>(static_cast<int64_t>(_dataBuffer)));
        }
        return _dataBuffer;
    }
    if (_dataType == DataType::Bool)
    {
        return 0;
    }
    if (_dataType == DataType::Double && WholeOrNotFinite(BitsToDouble(_dataBuffer)))
    {
        return JSONNumber::TruncateToUInt64(BitsToDouble(_dataBuffer));
    }
    uint64_t value;
    std::string scratch;
    if (JSONNumber::ParseUInt64(TextOf(*this, scratch), value))
    {
        return value;
    }
    return JSONNumber::TruncateToUInt64(PeekDouble());
}

int32_t JSONData::PeekInt() const
{
    if (_dataType == DataType::String)
    {
        int32_t parsed;
        return JSONNumber::ParseInt32(RawText(), parsed) ? parsed : JSONNumber::TruncateToInt32(PeekDouble());
    }
    if (_dataType == DataType::Int)
    {
        return static_cast<int32_t>(static_cast<int64_t>(_dataBuffer));
    }
    if (IsInteger(_dataType))
    {
        return FromStoredInteger<int32_t>(IsSigned(_dataType), _dataBuffer, &JSONNumber::TruncateToInt32);
    }
    if (_dataType == DataType::Bool)
    {
        return 0;
    }
    if (_dataType == DataType::Double && WholeOrNotFinite(BitsToDouble(_dataBuffer)))
    {
        return JSONNumber::TruncateToInt32(BitsToDouble(_dataBuffer));
    }
    int32_t value;
    std::string scratch;
    if (JSONNumber::ParseInt32(TextOf(*this, scratch), value))
    {
        return value;
    }
    return JSONNumber::TruncateToInt32(PeekDouble());
}

uint32_t JSONData::PeekUInt() const
{
    if (_dataType == DataType::String)
    {
        uint32_t parsed;
        return JSONNumber::ParseUInt32(RawText(), parsed) ? parsed
                                                          : JSONNumber::TruncateToUInt32(PeekDouble());
    }
    if (_dataType == DataType::UInt)
    {
        return static_cast<uint32_t>(_dataBuffer);
    }
    if (IsInteger(_dataType))
    {
        return FromStoredInteger<uint32_t>(IsSigned(_dataType), _dataBuffer, &JSONNumber::TruncateToUInt32);
    }
    if (_dataType == DataType::Bool)
    {
        return 0;
    }
    if (_dataType == DataType::Double && WholeOrNotFinite(BitsToDouble(_dataBuffer)))
    {
        return JSONNumber::TruncateToUInt32(BitsToDouble(_dataBuffer));
    }
    uint32_t value;
    std::string scratch;
    if (JSONNumber::ParseUInt32(TextOf(*this, scratch), value))
    {
        return value;
    }
    return JSONNumber::TruncateToUInt32(PeekDouble());
}

float JSONData::PeekFloat() const
{
    return static_cast<float>(PeekDouble());
}

double JSONData::PeekDouble() const
{
    switch (_dataType)
    {
        case DataType::Double:
            return BitsToDouble(_dataBuffer);
        case DataType::Long:
        case DataType::Int:
            return static_cast<double>(static_cast<int64_t>(_dataBuffer));
        case DataType::ULong:
        case DataType::UInt:
            return static_cast<double>(_dataBuffer);
        case DataType::Bool:
            return 0.0;
        default:
            break;
    }
    double value;
    std::string scratch;
    if (JSONNumber::ParseDouble(TextOf(*this, scratch), value))
    {
        return value;
    }
    return 0.0;
}

Decimal JSONData::PeekDecimal() const
{
    if (_dataType == DataType::Decimal)
    {
        return _dataBufferDecimal;
    }
    Decimal value;
    std::string scratch;
    if (Decimal::TryParse(TextOf(*this, scratch), value))
    {
        return value;
    }
    return Decimal::Zero(1);
}

bool JSONData::PeekBool() const
{
    switch (_dataType)
    {
        case DataType::Bool:
            return _dataBuffer != 0;
        case DataType::Long:
        case DataType::Int:
        case DataType::ULong:
        case DataType::UInt:
            // The text of an integer is "0" only for 0.
            return _dataBuffer != 0;
        case DataType::Double:
            // Likewise for a Double, -0 included; not-a-number is "NaN".
            return !(BitsToDouble(_dataBuffer) == 0.0);
        default:
            break;
    }
    std::string scratch;
    const std::string_view text = TextOf(*this, scratch);
    bool value;
    if (JSONNumber::ParseBool(text, value))
    {
        return value;
    }
    return !text.empty() && text != "0";
}

int64_t JSONData::AsLong()
{
    const int64_t value = PeekLong();
    SetAsLong(value);
    return value;
}

void JSONData::SetAsLong(int64_t value)
{
    _dataType = DataType::Long;
    _dataBuffer = static_cast<uint64_t>(value);
    ClearText();
}

uint64_t JSONData::AsULong()
{
    const uint64_t value = PeekULong();
    SetAsULong(value);
    return value;
}

void JSONData::SetAsULong(uint64_t value)
{
    _dataType = DataType::ULong;
    _dataBuffer = value;
    ClearText();
}

int32_t JSONData::AsInt()
{
    const int32_t value = PeekInt();
    SetAsInt(value);
    return value;
}

void JSONData::SetAsInt(int32_t value)
{
    _dataType = DataType::Int;
    _dataBuffer = static_cast<uint64_t>(static_cast<int64_t>(value));
    ClearText();
}

uint32_t JSONData::AsUInt()
{
    const uint32_t value = PeekUInt();
    SetAsUInt(value);
    return value;
}

void JSONData::SetAsUInt(uint32_t value)
{
    _dataType = DataType::UInt;
    _dataBuffer = value;
    ClearText();
}

float JSONData::AsFloat()
{
    return static_cast<float>(AsDouble());
}

void JSONData::SetAsFloat(float value)
{
    SetAsDouble(static_cast<double>(value));
}

double JSONData::AsDouble()
{
    const double value = PeekDouble();
    SetAsDouble(value);
    return value;
}

void JSONData::SetAsDouble(double value)
{
    _dataType = DataType::Double;
    _dataBuffer = DoubleToBits(value);
    ClearText();
}

Decimal JSONData::AsDecimal()
{
    const Decimal value = PeekDecimal();
    SetAsDecimal(value);
    return value;
}

void JSONData::SetAsDecimal(const Decimal& value)
{
    _dataType = DataType::Decimal;
    _dataBufferDecimal = value;
    ClearText();
}

bool JSONData::AsBool()
{
    const bool value = PeekBool();
    SetAsBool(value);
    return value;
}

void JSONData::SetAsBool(bool value)
{
    _dataType = DataType::Bool;
    _dataBuffer = value ? 1 : 0;
    ClearText();
}

int64_t JSONNode::ScalarPeekLong() const
{
    return static_cast<const JSONData*>(this)->PeekLong();
}
uint64_t JSONNode::ScalarPeekULong() const
{
    return static_cast<const JSONData*>(this)->PeekULong();
}
int32_t JSONNode::ScalarPeekInt() const
{
    return static_cast<const JSONData*>(this)->PeekInt();
}
uint32_t JSONNode::ScalarPeekUInt() const
{
    return static_cast<const JSONData*>(this)->PeekUInt();
}
float JSONNode::ScalarPeekFloat() const
{
    return static_cast<const JSONData*>(this)->PeekFloat();
}
double JSONNode::ScalarPeekDouble() const
{
    return static_cast<const JSONData*>(this)->PeekDouble();
}
Decimal JSONNode::ScalarPeekDecimal() const
{
    return static_cast<const JSONData*>(this)->PeekDecimal();
}
bool JSONNode::ScalarPeekBool() const
{
    return static_cast<const JSONData*>(this)->PeekBool();
}
}  // namespace SimpleJson
