#include "localization/TextRegistry.h"

#include <algorithm>

namespace
{
template <class T>
const T* FindByName(std::span<const T> items, std::string_view name)
{
    auto found = std::lower_bound(items.begin(), items.end(), name,
                                  [](const T& item, std::string_view key) { return item.Name < key; });
    if (found == items.end() || found->Name != name)
        return nullptr;
    return &*found;
}
}  // namespace

std::optional<std::string> TextAccessor::Text(const SimpleJson::JSONNodePtr& document) const
{
    if (Kind != TextKind::Text)
        return std::nullopt;
    return TextGroup::ReadText(document, Key);
}

TextList TextAccessor::List(const TextGroup& group) const
{
    if (Kind != TextKind::List)
        return TextList();
    return group.ReadList(ListIndex, Keys, Count);
}

const TextAccessor* TextGroupClass::Find(std::string_view name) const
{
    return FindByName(Accessors, name);
}

const TextGroupField* TextRegistry::FindField(std::span<const TextGroupField> fields, std::string_view name)
{
    return FindByName(fields, name);
}

bool TextRegistry::Resolve(std::span<const TextGroupField> fields, std::string_view group,
                           std::string_view accessor, const TextGroup*& object, const TextAccessor*& found)
{
    const TextGroupField* field = FindField(fields, group);
    if (!field)
        return false;
    object = field->Current();
    if (!object)
        return false;
    found = field->Class->Find(accessor);
    return found != nullptr;
}
