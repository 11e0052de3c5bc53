#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/JSONNode.h"

namespace SimpleJson
{
// One pass of the lenient parser over a text (UTF-8) or a byte source (one character per
// byte). Never throws; failures come back as a reason.
class JSONParser
{
public:
    struct Outcome
    {
        JSONNodePtr result;
        // Empty on success.
        std::string error;
        // The text held invalid UTF-8, replaced by U+FFFD.
        bool replacedInvalidUtf8 = false;
    };

    static Outcome ParseText(std::string_view text);
    static Outcome ParseBytes(std::span<const uint8_t> bytes);

    // Fills a closing collection from the parser's stack (access to the storage).
    static void ReserveArray(JSONArray& array, size_t count);
    static void AppendToArray(JSONArray& array, JSONNodeSlot&& node);
    static void ReserveObject(JSONClass& object, size_t count);
    // One bit of 64 standing for the key: keys with different bits differ.
    static uint64_t KeyBit(std::string_view key);
    // `seen` collects the KeyBit of the keys added so far, to skip most duplicate searches.
    static void AddToObject(JSONClass& object, std::string_view key, JSONNodeSlot&& node, uint64_t& seen);

    // Slots as the parser makes them: a scalar of the document uncounted, a collection owned.
    static JSONNodeSlot BorrowNode(JSONNode* node);
    static JSONNodeSlot OwnNode(JSONNodePtr&& node);
    static JSONNodePtr TakeNode(JSONNodeSlot&& slot);
};
}  // namespace SimpleJson
