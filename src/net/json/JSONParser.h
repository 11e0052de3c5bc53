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
    static uint64_t KeyBit(std::string_view key) { return BitOfTag(KeyTag(key)); }
    // `seen` collects the KeyBit of the keys added so far, to skip most duplicate searches. The
    // key must lie in the object's arena.
    static void AddToObject(JSONClass& object, std::string_view key, JSONNodeSlot&& node, uint64_t& seen);

    // Slots as the parser makes them: a scalar of the document uncounted, a collection owned.
    static JSONNodeSlot BorrowNode(JSONNode* node);
    // A scalar of the document in its arena; the text must lie in the arena.
    static JSONData* NewData(DocumentArena& arena, std::string_view text, bool withQuote);
    static JSONNodeSlot OwnNode(JSONNodePtr&& node);
    static JSONNodePtr TakeNode(JSONNodeSlot&& slot);

private:
    // The member lookup tag of the key (length and three characters), which the object keeps.
    static uint32_t KeyTag(std::string_view key);
    // The tag mixed by one multiplication; the top six bits pick the bit. Short keys that
    // differ only inside (cid, bkk) still land apart.
    static uint64_t BitOfTag(uint32_t tag) { return uint64_t{1} << ((tag * 0xDF508714E111F47Full) >> 58); }
};
}  // namespace SimpleJson
