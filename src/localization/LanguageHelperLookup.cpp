/*
 * Resolves texts from names given at run time. Each public lookup has a short form that passes
 * Language::Root() to a form taking any root, and that form asks TextRegistry for the group and
 * accessor, then reads the text or list. The faction lookups first settle the faction number and
 * build it into a name. Only the faction lists go through the shared cache, which has to be
 * emptied when the texts change, because its entries were read from the earlier ones.
 */
#include "localization/LanguageHelperLookup.h"

#include "app/Game.h"
#include "data/User.h"
#include "localization/LanguageInitializer.h"
#include "localization/TextRegistry.h"
#include "localization/texts/Language.h"
#include "platform/core/StaticState.h"

namespace LanguageHelper
{
namespace
{
STATIC_STATE_RESET(LanguageHelperLookup, [] { LangObjectsCache().clear(); });

// The faction asked for, or the player's; none without a signed-in player.
std::optional<int32_t> Faction(int32_t fraction)
{
    // Faction numbers start at 1, so 0 or a negative number means the player's own.
    if (fraction >= 1)
        return fraction;
    Game* game = Game::Current();
    if (!game || !game->User)
        return std::nullopt;
    return game->User->Fraction;
}

bool Find(const TextRoot& root, std::string_view group, std::string_view accessor, const TextGroup*& object,
          const TextAccessor*& found)
{
    return TextRegistry::Resolve(root.Fields, group, accessor, object, found);
}
}  // namespace

std::unordered_map<std::string, TextList>& LangObjectsCache()
{
    // Allocated once and never deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static auto* cache = new std::unordered_map<std::string, TextList>;
    return *cache;
}

std::string GetLocalizationText(std::string_view category, std::string_view word, int32_t index)
{
    return GetLocalizationText(Language::Root(), category, word, index);
}

std::string GetLocalizationText(const TextRoot& root, std::string_view category, std::string_view word,
                                int32_t index)
{
    const TextGroup* group = nullptr;
    const TextAccessor* accessor = nullptr;
    if (!Find(root, category, word, group, accessor))
        return {};
    // `index` matters only for a list; a plain text ignores it.
    if (accessor->Kind == TextKind::Text)
        return accessor->Text(*root.Document).value_or(std::string());
    return accessor->List(*group).Value(index);
}

std::string Translate(std::string_view value)
{
    // Only the first dot splits: "A.B.C" gives the group "A" and the accessor "B.C". Without a dot
    // the word is empty, and so is the result.
    const auto dot = value.find('.');
    if (dot == std::string_view::npos)
        return Translate(value, std::string_view());
    return Translate(value.substr(0, dot), value.substr(dot + 1));
}

std::string Translate(std::string_view category, std::string_view word)
{
    return Translate(Language::Root(), category, word);
}

std::string Translate(const TextRoot& root, std::string_view category, std::string_view word)
{
    if (category.empty() || word.empty())
        return {};
    // Starts a load when the chosen language is not in place; the lookup below does not wait for
    // it and reads what `root` holds now.
    LanguageInitializer::Init();
    const TextGroup* group = nullptr;
    const TextAccessor* accessor = nullptr;
    // A list accessor counts as not found here, as there is no index to pick an element with.
    if (!Find(root, category, word, group, accessor) || accessor->Kind != TextKind::Text)
        return {};
    return accessor->Text(*root.Document).value_or(std::string());
}

std::optional<std::string> GetLanguageValue(std::string_view className, std::string_view propertyName,
                                            int32_t fraction)
{
    return GetLanguageValue(Language::Root(), className, propertyName, fraction);
}

std::optional<std::string> GetLanguageValue(const TextRoot& root, std::string_view className,
                                            std::string_view propertyName, int32_t fraction)
{
    const auto faction = Faction(fraction);
    if (!faction)
        return std::nullopt;
    // For example, "Name" with faction 2 looks up the accessor "Name_2".
    const std::string property = std::string(propertyName) + "_" + std::to_string(*faction);
    const TextGroup* group = nullptr;
    const TextAccessor* accessor = nullptr;
    if (!Find(root, className, property, group, accessor) || accessor->Kind != TextKind::Text)
        return std::nullopt;
    return accessor->Text(*root.Document);
}

std::optional<std::string> GetLanguageArrayValue(std::string_view className, std::string_view propertyName,
                                                 int32_t index, int32_t fraction, bool fractionToProperty)
{
    return GetLanguageArrayValue(Language::Root(), className, propertyName, index, fraction,
                                 fractionToProperty);
}

std::optional<std::string> GetLanguageArrayValue(const TextRoot& root, std::string_view className,
                                                 std::string_view propertyName, int32_t index,
                                                 int32_t fraction, bool fractionToProperty)
{
    const auto faction = Faction(fraction);
    if (!faction)
        return std::nullopt;
    // With class "Units", property "Name" and faction 2, the key is "Units:Name_2" when
    // `fractionToProperty` is true and "Units_2:Name" when it is false.
    const std::string suffix = "_" + std::to_string(*faction);
    const std::string groupName =
        fractionToProperty ? std::string(className) : std::string(className) + suffix;
    const std::string property =
        fractionToProperty ? std::string(propertyName) + suffix : std::string(propertyName);
    const std::string key = groupName + ":" + property;

    auto& cache = LangObjectsCache();
    auto cached = cache.find(key);
    if (cached == cache.end())
    {
        const TextGroup* group = nullptr;
        const TextAccessor* accessor = nullptr;
        // A failed lookup leaves before the emplace, so misses are not cached and are resolved
        // again on the next call.
        if (!Find(root, groupName, property, group, accessor) || accessor->Kind != TextKind::List)
            return std::nullopt;
        // The iterator is taken from emplace because the insertion may rehash the map and
        // invalidate older iterators.
        cached = cache.emplace(key, accessor->List(*group)).first;
    }
    const TextList& list = cached->second;
    // Element 0 of a faction list is never given.
    if (index < 1 || index >= list.Count())
        return std::nullopt;
    return list.Value(index);
}

std::string UnescapeServerTextToNgui(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i)
    {
        // The bounds test comes first, so a backslash at the very end is copied as it is. Other
        // escapes, such as a backslash and "t", also pass through unchanged.
        if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
        {
            out += str[i];
        }
    }
    return out;
}
}  // namespace LanguageHelper
