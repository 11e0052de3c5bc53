#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "localization/TextList.h"

struct TextRoot;

// Texts found by name: by the name of a group field of Language and the name of one of its
// accessors, as the interface templates store them. Names match exactly and case-sensitively;
// what matches nothing gives the empty text (or no text, for the faction lookups). Main thread.
namespace LanguageHelper
{
// The faction lists already resolved, by "group:property" key. Emptied at every language change.
std::unordered_map<std::string, TextList>& LangObjectsCache();

// A text, or element `index` of a list (the empty text outside it and for a key the file lacks).
std::string GetLocalizationText(std::string_view category, std::string_view word, int32_t index);
// "Group.Accessor", split at the first dot; texts only.
std::string Translate(std::string_view value);
// A text of a group; asks for the chosen language first (without waiting for it).
std::string Translate(std::string_view category, std::string_view word);
// The text `propertyName` + "_" + faction of the group; the player's faction for a number below 1.
std::optional<std::string> GetLanguageValue(std::string_view className, std::string_view propertyName,
                                            int32_t fraction);
// Element `index` (from 1) of the faction list: property `propertyName` + "_" + faction of the
// group `className`, or, with `fractionToProperty` false, property `propertyName` of the group
// `className` + "_" + faction.
std::optional<std::string> GetLanguageArrayValue(std::string_view className, std::string_view propertyName,
                                                 int32_t index, int32_t fraction, bool fractionToProperty);
// Each backslash and "n" of a text from the server becomes a line feed.
std::string UnescapeServerTextToNgui(std::string_view str);

// The same lookups over another text root (the cache is shared).
std::string GetLocalizationText(const TextRoot& root, std::string_view category, std::string_view word,
                                int32_t index);
std::string Translate(const TextRoot& root, std::string_view category, std::string_view word);
std::optional<std::string> GetLanguageValue(const TextRoot& root, std::string_view className,
                                            std::string_view propertyName, int32_t fraction);
std::optional<std::string> GetLanguageArrayValue(const TextRoot& root, std::string_view className,
                                                 std::string_view propertyName, int32_t index,
                                                 int32_t fraction, bool fractionToProperty);

// Stores `value` under `key`, replacing what was there.
template <class Map, class Key, class Value>
void Assign(Map& dic, Key&& key, Value&& value)
{
    dic.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
}
}  // namespace LanguageHelper
