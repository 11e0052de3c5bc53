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
    // After the members of a parsed object were added.
    static void FinishObject(JSONClass& object);
    // One bit of 64 standing for the key: keys with different bits differ.
    static uint64_t KeyBit(std::string_view key)
    {
        // Length, first, second and last character, mixed by one multiplication; the top six
        // bits pick the bit. Short keys that differ only inside (cid, bkk) still land apart.
        uint64_t h = key.size();
        if (!key.empty())
        {
            h |= uint64_t{static_cast<unsigned char>(key.front())} << 8;
            h |= uint64_t{static_cast<unsigned char>(key.back())} << 16;
            if (key.size() > 2)
            {
                h |= uint64_t{static_cast<unsigned char>(key[1])} << 24;
            }
        }
        return uint64_t{1} << ((h * 0xFF51AFD7ED558CCDull) >> 58);
    }
    // `seen` collects the KeyBit of the keys added so far, to skip most duplicate searches. The
    // key must lie in the object's arena.
    static void AddToObject(JSONClass& object, std::string_view key, JSONNodeSlot&& node, uint64_t& seen);

    // Slots as the parser makes them: a scalar of the document uncounted, a collection owned.
    static JSONNodeSlot BorrowNode(JSONNode* node);
    // A scalar of the document in its arena; the text must lie in the arena.
    static JSONData* NewData(DocumentArena& arena, std::string_view text, bool withQuote);
    static JSONNodeSlot OwnNode(JSONNodePtr&& node);
    static JSONNodePtr TakeNode(JSONNodeSlot&& slot);
};
}  // namespace SimpleJson
