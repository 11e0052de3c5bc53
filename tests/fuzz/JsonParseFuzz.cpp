// Parses arbitrary input as text and as bytes, writes it back (compact and sorted), reparses
// the output, and runs every typed read on every scalar. What parses must read back from its
// own output unchanged: the same kinds, keys in the same order, the same counts and values,
// before and after the typed reads.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "platform/engine/Log.h"

using namespace SimpleJson;

namespace
{
void Check(bool condition)
{
    if (!condition)
    {
        __builtin_trap();
    }
}

bool SameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void CheckWrittenScalar(const JSONData& data);

// The converting reads, in order; each leaves the scalar in its type, whose written form must
// read back.
void ReadScalar(JSONData& data)
{
    // Each read type straight from the scalar as parsed.
    if (data.Type() == JSONData::DataType::String)
    {
        for (int read = 0; read < 8; ++read)
        {
            JSONData fresh(data.RawText(), data.WithQuote());
            switch (read)
            {
                case 0:
                    fresh.AsLong();
                    break;
                case 1:
                    fresh.AsULong();
                    break;
                case 2:
                    fresh.AsInt();
                    break;
                case 3:
                    fresh.AsUInt();
                    break;
                case 4:
                    fresh.AsDouble();
                    break;
                case 5:
                    fresh.AsFloat();
                    break;
                case 6:
                    fresh.AsDecimal();
                    break;
                default:
                    fresh.AsBool();
                    break;
            }
            CheckWrittenScalar(fresh);
        }
    }
    const std::string before = data.ToString();
    Check(data.PeekString() == data.Value());
    // A peek changes nothing, and the converting read returns what the peek said.
    const int64_t peekLong = data.PeekLong();
    const uint64_t peekULong = data.PeekULong();
    const int32_t peekInt = data.PeekInt();
    const uint32_t peekUInt = data.PeekUInt();
    const double peekDouble = data.PeekDouble();
    const float peekFloat = data.PeekFloat();
    const Decimal peekDecimal = data.PeekDecimal();
    const bool peekBool = data.PeekBool();
    Check(data.ToString() == before);

    Check(data.AsLong() == peekLong);
    CheckWrittenScalar(data);
    Check(data.AsULong() == data.PeekULong());
    CheckWrittenScalar(data);
    (void)peekULong;
    Check(data.AsInt() == data.PeekInt());
    CheckWrittenScalar(data);
    (void)peekInt;
    Check(data.AsUInt() == data.PeekUInt());
    CheckWrittenScalar(data);
    (void)peekUInt;
    Check(SameDouble(data.AsDouble(), data.PeekDouble()));
    CheckWrittenScalar(data);
    (void)peekDouble;
    Check(SameDouble(data.AsFloat(), data.PeekFloat()));
    CheckWrittenScalar(data);
    (void)peekFloat;
    Check(data.AsDecimal() == data.PeekDecimal());
    CheckWrittenScalar(data);
    (void)peekDecimal;
    Check(data.AsBool() == data.PeekBool());
    CheckWrittenScalar(data);
    (void)peekBool;
}

void ReadAll(const JSONNodePtr& root)
{
    std::vector<JSONNode*> pending{root.get()};
    while (!pending.empty())
    {
        JSONNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr)
        {
            continue;
        }
        if (node->IsData())
        {
            ReadScalar(static_cast<JSONData&>(*node));
        }
        else if (node->IsArray())
        {
            for (const JSONNodeSlot& child : static_cast<JSONArray&>(*node))
            {
                pending.push_back(child.get());
            }
        }
        else if (node->IsObject())
        {
            auto& object = static_cast<JSONClass&>(*node);
            object.ToSortedString();
            for (const auto& member : object)
            {
                // Lookups by key find the member they were enumerated from.
                Check(object.Find(member.first) != nullptr);
                pending.push_back(member.second.get());
            }
        }
    }
}

bool LooksGenerated(std::string_view key)
{
    return key.size() == 36 && key[8] == '-' && key[13] == '-' && key[18] == '-' && key[23] == '-';
}

// The document's text with generated keys (members that had no name) blanked, since those
// differ from parse to parse.
std::string Shape(const JSONNodePtr& root)
{
    if (!root->IsObject() && !root->IsArray())
    {
        return root->ToString();
    }
    std::string out;
    struct Frame
    {
        JSONNode* node;
        size_t next;
    };
    std::vector<Frame> stack{{root.get(), 0}};
    out.push_back(root->IsArray() ? '[' : '{');
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next >= static_cast<size_t>(frame.node->Count()))
        {
            out.push_back(frame.node->IsArray() ? ']' : '}');
            stack.pop_back();
            continue;
        }
        const size_t index = frame.next++;
        JSONNode* child;
        if (frame.node->IsArray())
        {
            child = static_cast<JSONArray*>(frame.node)->Items()[index].get();
        }
        else
        {
            const auto& member = static_cast<JSONClass*>(frame.node)->Items()[index];
            out += LooksGenerated(member.first) ? std::string_view("?") : std::string_view(member.first);
            out.push_back(':');
            child = member.second.get();
        }
        if (child->IsArray() || child->IsObject())
        {
            out.push_back(child->IsArray() ? '[' : '{');
            stack.push_back(Frame{child, 0});
        }
        else
        {
            out += child->ToString();
            out.push_back(',');
        }
    }
    return out;
}

// A typed value written bare reads back as its text; read with the same type it must give the
// same value (and so the same text).
void CheckTypedText(const JSONData& original, std::string_view written)
{
    JSONData back(written, false);
    switch (original.Type())
    {
        case JSONData::DataType::Long:
            back.AsLong();
            break;
        case JSONData::DataType::ULong:
            back.AsULong();
            break;
        case JSONData::DataType::Int:
            back.AsInt();
            break;
        case JSONData::DataType::UInt:
            back.AsUInt();
            break;
        case JSONData::DataType::Double:
            back.AsDouble();
            break;
        case JSONData::DataType::Bool:
            back.AsBool();
            break;
        case JSONData::DataType::Decimal:
            back.AsDecimal();
            break;
        case JSONData::DataType::String:
            break;
    }
    Check(back.Value() == original.Value());
}

// The document read back from the output of `original` holds the same tree.
void CheckSameTree(const JSONNode* original, const JSONNode* back)
{
    std::vector<std::pair<const JSONNode*, const JSONNode*>> pending{{original, back}};
    while (!pending.empty())
    {
        const auto [a, b] = pending.back();
        pending.pop_back();
        Check(a != nullptr && b != nullptr);
        Check(a->Kind() == b->Kind());
        if (a->IsObject())
        {
            const auto& left = static_cast<const JSONClass*>(a)->Items();
            const auto& right = static_cast<const JSONClass*>(b)->Items();
            Check(left.size() == right.size());
            for (size_t i = 0; i < left.size(); ++i)
            {
                Check(left[i].first == right[i].first);
                pending.emplace_back(left[i].second.get(), right[i].second.get());
            }
        }
        else if (a->IsArray())
        {
            const auto& left = static_cast<const JSONArray*>(a)->Items();
            const auto& right = static_cast<const JSONArray*>(b)->Items();
            Check(left.size() == right.size());
            for (size_t i = 0; i < left.size(); ++i)
            {
                pending.emplace_back(left[i].get(), right[i].get());
            }
        }
        else if (a->IsData())
        {
            const auto& x = static_cast<const JSONData&>(*a);
            const auto& y = static_cast<const JSONData&>(*b);
            Check(y.Type() == JSONData::DataType::String);
            if (x.Type() == JSONData::DataType::String)
            {
                Check(x.WithQuote() == y.WithQuote());
                Check(x.RawText() == y.RawText());
            }
            else
            {
                Check(!y.WithQuote());
                CheckTypedText(x, y.RawText());
            }
        }
    }
}

void CheckWrittenScalar(const JSONData& data)
{
    JSONNodePtr back;
    std::string error;
    Check(JSON::TryParse(data.ToString(), back, error));
    CheckSameTree(&data, back.get());
}

void RoundTrip(const JSONNodePtr& root)
{
    if (!root)
    {
        return;
    }
    const std::string written = root->ToString();
    JSONNodePtr again;
    std::string error;
    Check(JSON::TryParse(written, again, error));
    CheckSameTree(root.get(), again.get());
    // Stable from then on.
    Check(again->ToString() == written);
    if (root->IsObject())
    {
        JSONNodePtr sorted;
        Check(JSON::TryParse(static_cast<JSONClass&>(*root).ToSortedString(), sorted, error));
        Check(sorted != nullptr && sorted->Count() == root->Count());
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JSONNodePtr fromText = JSON::Parse(text);
    RoundTrip(fromText);
    JSONNodePtr fromBytes = JSON::Parse(std::span<const uint8_t>(data, size));
    RoundTrip(fromBytes);
    // Both sources agree on structure: ASCII input gives the same document.
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i)
    {
        ascii = data[i] < 0x80;
    }
    if (ascii)
    {
        Check((fromText == nullptr) == (fromBytes == nullptr));
        if (fromText)
        {
            Check(Shape(fromText) == Shape(fromBytes));
        }
    }
    if (fromText)
    {
        ReadAll(fromText);
        RoundTrip(fromText);
    }
    return 0;
}
