#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "localization/TextGroup.h"
#include "localization/TextList.h"
#include "net/JSONNode.h"

enum class TextKind : uint8_t
{
    Text,
    List,
};

// One accessor of a text group class, reachable by its name: a text's key, or a list's keys,
// length and place among the group's lists.
struct TextAccessor
{
    std::string_view Name;
    TextKind Kind;
    std::string_view Key;
    std::span<const TextKeyRun> Keys;
    int32_t Count;
    int32_t ListIndex;

    // The text in `document`; no text for a list.
    std::optional<std::string> Text(const SimpleJson::JSONNodePtr& document) const;
    // The list of `group` (an object of the accessor's class); empty for a text.
    TextList List(const TextGroup& group) const;
};

// The accessors of one text group class, in byte order of their names.
struct TextGroupClass
{
    std::string_view Name;
    std::span<const TextAccessor> Accessors;

    // Exact, case-sensitive; null when there is none.
    const TextAccessor* Find(std::string_view name) const;
};

// One group field of a text root: its name, its class and the object it holds now.
struct TextGroupField
{
    std::string_view Name;
    const TextGroupClass* Class;
    const TextGroup* (*Current)();
};

// A text root as the lookups by name see it: its group fields, in byte order of their names, and
// its document in force.
struct TextRoot
{
    std::span<const TextGroupField> Fields;
    const SimpleJson::JSONNodePtr* Document;
};

// Lookups by name over the group fields of a root, given in byte order of their names. Names
// are matched exactly and case-sensitively; what matches nothing gives nothing.
namespace TextRegistry
{
const TextGroupField* FindField(std::span<const TextGroupField> fields, std::string_view name);

// The group object of the field and the accessor of its class, both found; else false.
bool Resolve(std::span<const TextGroupField> fields, std::string_view group, std::string_view accessor,
             const TextGroup*& object, const TextAccessor*& found);
}  // namespace TextRegistry
