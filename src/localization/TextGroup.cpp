#include "localization/TextGroup.h"

#include <algorithm>
#include <charconv>

#include "net/JSONArray.h"
#include "net/JSONClass.h"

namespace
{
const SimpleJson::JSONNodeSlot* Find(const SimpleJson::JSONNodePtr& document, std::string_view key)
{
    if (!document || !document->IsObject())
        return nullptr;
    return static_cast<const SimpleJson::JSONClass&>(*document).Find(key);
}
}  // namespace

std::optional<std::string> TextGroup::ReadText(const SimpleJson::JSONNodePtr& document, std::string_view key)
{
    const SimpleJson::JSONNodeSlot* node = Find(document, key);
    if (!node)
        return std::nullopt;
    return SimpleJson::JSONNode::ToText(*node);
}

TextGroup::TextGroup(SimpleJson::JSONNodePtr document, int32_t listCount)
    : _document(std::move(document)), _lists(static_cast<size_t>(std::max(listCount, 0)))
{
}

TextGroup::~TextGroup() = default;

TextList TextGroup::ReadList(int32_t index, std::span<const TextKeyRun> keys, int32_t count) const
{
    if (index < 0 || static_cast<size_t>(index) >= _lists.size())
        return TextList();
    std::shared_ptr<SimpleJson::JSONArray>& cache = _lists[static_cast<size_t>(index)];
    if (!cache)
    {
        auto array = std::make_shared<SimpleJson::JSONArray>(count);
        char key[16] = {'i', 'd'};
        for (const TextKeyRun& run : keys)
        {
            for (int64_t number = run.first; number <= run.last; ++number)
            {
                auto end = std::to_chars(key + 2, key + sizeof(key), number).ptr;
                const SimpleJson::JSONNodeSlot* node = Find(_document, std::string_view(key, end - key));
                // A missing key keeps its place; the element reads as no text.
                array->Add(node ? SimpleJson::JSONNodePtr(*node) : SimpleJson::JSONNodePtr());
            }
        }
        cache = std::move(array);
    }
    return TextList(cache);
}
