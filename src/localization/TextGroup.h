#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "localization/TextList.h"
#include "net/JSONNode.h"

namespace SimpleJson
{
class JSONArray;
}

struct TextGroupClass;

// Keys "id<first>" to "id<last>", ascending.
struct TextKeyRun
{
    int32_t first;
    int32_t last;
};

// Base of the generated text groups. A group object is made over one parsed language file. Its
// scalar texts read the document in force at every call; its lists are built on first use from
// the file the object was made for and kept for the object's life, so a list never mixes two
// languages. A group object is read by one thread at a time: the one that made it until it is
// installed, then the main thread.
class TextGroup
{
public:
    TextGroup(const TextGroup&) = delete;
    TextGroup& operator=(const TextGroup&) = delete;

    // The text under the key; no text when the document is no object or lacks the key. Nothing is
    // added to the document.
    static std::optional<std::string> ReadText(const SimpleJson::JSONNodePtr& document, std::string_view key);
    // List `index` of the group, the elements of `keys` in order, built on first use.
    TextList ReadList(int32_t index, std::span<const TextKeyRun> keys, int32_t count) const;

protected:
    TextGroup(SimpleJson::JSONNodePtr document, int32_t listCount);
    ~TextGroup();

private:
    SimpleJson::JSONNodePtr _document;
    mutable std::vector<std::shared_ptr<SimpleJson::JSONArray>> _lists;
};
