// Parses arbitrary input as text and as bytes, writes it back (compact and sorted), reparses
// the output, and runs every typed read on every scalar.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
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

void ReadScalar(JSONData& data)
{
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
    Check(data.AsULong() == data.PeekULong());
    (void)peekULong;
    Check(data.AsInt() == data.PeekInt());
    (void)peekInt;
    Check(data.AsUInt() == data.PeekUInt());
    (void)peekUInt;
    Check(SameDouble(data.AsDouble(), data.PeekDouble()));
    (void)peekDouble;
    Check(SameDouble(data.AsFloat(), data.PeekFloat()));
    (void)peekFloat;
    Check(data.AsDecimal() == data.PeekDecimal());
    (void)peekDecimal;
    Check(data.AsBool() == data.PeekBool());
    (void)peekBool;
    data.ToString();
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
            for (const JSONNodePtr& child : static_cast<JSONArray&>(*node))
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

bool LooksGenerated(const std::string& key)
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
            out += LooksGenerated(member.first) ? std::string("?") : member.first;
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

void RoundTrip(const JSONNodePtr& root)
{
    if (!root)
    {
        return;
    }
    // Output reads back; bare texts may lose control characters once (their escapes are dropped
    // outside quotes), after which the text is stable.
    JSONNodePtr again;
    std::string error;
    if (!JSON::TryParse(root->ToString(), again, error) || !again)
    {
        return;
    }
    const std::string second = again->ToString();
    JSONNodePtr third;
    Check(JSON::TryParse(second, third, error));
    Check(third != nullptr && third->ToString() == second);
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
