#include "net/json/JSONWriter.h"

#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "platform/engine/Log.h"

namespace SimpleJson
{
namespace
{
struct Frame
{
    const JSONNode* container;
    size_t next;
};

bool IsContainer(const JSONNode* node)
{
    return node->Kind() == JSONNodeKind::Array || node->Kind() == JSONNodeKind::Object;
}

void WriteLeaf(const JSONNode* node, std::string& out)
{
    if (node == nullptr)
    {
        out.append("null");
        return;
    }
    switch (node->Kind())
    {
        case JSONNodeKind::Data:
            static_cast<const JSONData*>(node)->JSONData::ToStringBuilder(out);
            break;
        case JSONNodeKind::LazyCreator:
            break;
        default:
            node->ToStringBuilder(out);
            break;
    }
}

void WriteTree(const JSONNode* root, std::string& out, int depth)
{
    std::vector<Frame> stack;
    stack.reserve(16);
    bool reported = false;
    auto open = [&](const JSONNode* container)
    {
        if (depth + static_cast<int>(stack.size()) >= JSON::MaxDepth)
        {
            if (!reported)
            {
                Engine::Log::Error("JSON output: nesting deeper than 512 levels written as null");
                reported = true;
            }
            out.append("null");
            return;
        }
        out.push_back(container->Kind() == JSONNodeKind::Array ? '[' : '{');
        stack.push_back(Frame{container, 0});
    };
    open(root);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        const JSONNode* child = nullptr;
        if (frame.container->Kind() == JSONNodeKind::Array)
        {
            const auto& items = static_cast<const JSONArray*>(frame.container)->Items();
            if (frame.next >= items.size())
            {
                out.push_back(']');
                stack.pop_back();
                continue;
            }
            if (frame.next > 0)
            {
                out.push_back(',');
            }
            child = items[frame.next++].get();
        }
        else
        {
            const auto& members = static_cast<const JSONClass*>(frame.container)->Items();
            if (frame.next >= members.size())
            {
                out.push_back('}');
                stack.pop_back();
                continue;
            }
            if (frame.next > 0)
            {
                out.push_back(',');
            }
            const auto& member = members[frame.next++];
            out.push_back('"');
            JSONWriter::Escape(member.first, out);
            out.append("\":");
            child = member.second.get();
        }
        if (child != nullptr && IsContainer(child))
        {
            open(child);
        }
        else
        {
            WriteLeaf(child, out);
        }
    }
}
}  // namespace

void JSONWriter::Write(const JSONNode& node, std::string& out)
{
    WriteChild(&node, out, 0);
}

void JSONWriter::WriteChild(const JSONNode* node, std::string& out, int depth)
{
    if (node != nullptr && IsContainer(node))
    {
        WriteTree(node, out, depth);
    }
    else
    {
        WriteLeaf(node, out);
    }
}

void JSONWriter::Escape(std::string_view text, std::string& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    for (; p < end; ++p)
    {
        const char c = *p;
        const char* replacement;
        switch (c)
        {
            case '\b':
                replacement = "\\b";
                break;
            case '\t':
                replacement = "\\t";
                break;
            case '\n':
                replacement = "\\n";
                break;
            case '\f':
                replacement = "\\f";
                break;
            case '\r':
                replacement = "\\r";
                break;
            case '"':
                replacement = "\\\"";
                break;
            case '\\':
                replacement = "\\\\";
                break;
            default:
                continue;
        }
        out.append(run, p);
        out.append(replacement, 2);
        run = p + 1;
    }
    out.append(run, end);
}

void JSONWriter::EscapeBare(std::string_view text, std::string& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    for (; p < end; ++p)
    {
        if (*p == '"' || *p == '\\')
        {
            out.append(run, p);
            out.push_back('\\');
            out.push_back(*p);
            run = p + 1;
        }
    }
    out.append(run, end);
}
}  // namespace SimpleJson
