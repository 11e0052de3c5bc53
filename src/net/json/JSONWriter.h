#pragma once

#include <string>
#include <string_view>

namespace SimpleJson
{
class JSONNode;

// Compact JSON output of a node tree, without recursion; containers nested deeper than
// JSON::MaxDepth (only a tree built in code, or one holding itself, gets there) are written
// as null, with an error logged.
class JSONWriter
{
public:
    static void Write(const JSONNode& node, std::string& out);
    // A node found at the given depth; null is written as null.
    static void WriteChild(const JSONNode* node, std::string& out, int depth);
    // Replaces backspace, tab, line feed, form feed, carriage return, double quote and backslash
    // by their two-character escapes; everything else is written as is.
    static void Escape(std::string_view text, std::string& out);
    // For a bare (unquoted) token: only the double quote and the backslash are escaped. The
    // reader keeps control characters outside quotes but drops a backslash with the character
    // after it, so an escaped backspace would lose the whole element.
    static void EscapeBare(std::string_view text, std::string& out);
};
}  // namespace SimpleJson
