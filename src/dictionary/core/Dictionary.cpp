#include "dictionary/core/Dictionary.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "dictionary/serialization/IntWidth.h"

namespace DictionaryInfo
{
namespace
{
// ---- Compile-time checks of the catalogue and the groups -----------------------------------------

enum class EntryKind
{
    Special,
    Serializable,
    Serialized,
    Simple,
};

struct CatalogueRow
{
    int32_t Row;
    std::string_view Constant;
    std::string_view Name;
    std::string_view Property;
    std::string_view Field;
    EntryKind Kind;
    // Byte for the objects, whose sectors hold no count.
    Serialization::IntWidth Count;
    int32_t Group;
};

struct GroupMember
{
    int32_t Group;
    std::string_view Field;
    bool Derived;
};

constexpr CatalogueRow Catalogue[] = {
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) \
    {row, #constant, name, #property, #field, EntryKind::Special, Serialization::IntWidth::Byte, group},
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group)          \
    {row,  #constant, name, #property, #field, EntryKind::Serializable, Serialization::WidthOf<count>(), \
     group},
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    {row, #constant, name, #property, #field, EntryKind::Serialized, Serialization::WidthOf<count>(), group},
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) \
    {row, #constant, name, #property, #field, EntryKind::Simple, Serialization::WidthOf<count>(), group},
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE
};

constexpr GroupMember Groups[] = {
#define DICTIONARY_GROUP(group, field) {group, #field, false},
#define DICTIONARY_GROUP_DERIVED(group, field) {group, #field, true},
#include "dictionary/core/DictionaryGroups.def"
#undef DICTIONARY_GROUP
#undef DICTIONARY_GROUP_DERIVED
};

// The sector key of a name: the deterministic hash of its UTF-16 code units, which for an ASCII
// name are its bytes.
constexpr int32_t SectorKey(std::string_view name)
{
    uint32_t first = 352654597u;
    uint32_t second = first;
    for (size_t i = 0; i < name.size(); i += 2)
    {
        first = (first * 33u) ^ static_cast<uint8_t>(name[i]);
        if (i + 1 == name.size())
            break;
        second = (second * 33u) ^ static_cast<uint8_t>(name[i + 1]);
    }
    return static_cast<int32_t>(first + second * 1566083941u);
}
static_assert(SectorKey("") == 757602046 && SectorKey("abc") == -320589142);

constexpr bool AllAscii()
{
    for (const auto& row : Catalogue)
    {
        for (const char c : row.Name)
        {
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        }
    }
    return true;
}

constexpr bool RowsNumberedInOrder()
{
    for (size_t i = 0; i < std::size(Catalogue); ++i)
    {
        if (Catalogue[i].Row != static_cast<int32_t>(i) + 1)
            return false;
    }
    return true;
}

template <class Select>
constexpr bool Unique(Select select)
{
    for (size_t i = 0; i < std::size(Catalogue); ++i)
    {
        for (size_t j = i + 1; j < std::size(Catalogue); ++j)
        {
            if (select(Catalogue[i]) == select(Catalogue[j]))
                return false;
        }
    }
    return true;
}

// Every entry is loaded by exactly one group, the group its row names.
constexpr bool EveryEntryInItsGroupOnce()
{
    for (const auto& row : Catalogue)
    {
        int32_t found = 0;
        for (const auto& member : Groups)
        {
            if (!member.Derived && member.Field == row.Field)
            {
                if (member.Group != row.Group)
                    return false;
                ++found;
            }
        }
        if (found != 1)
            return false;
    }
    return true;
}

// Every group member names an entry, and the groups are listed in order.
constexpr bool GroupsNameEntriesInOrder()
{
    int32_t last = 0;
    for (const auto& member : Groups)
    {
        if (member.Group < last || member.Group >= Dictionary::GroupCount)
            return false;
        last = member.Group;
        if (member.Derived)
            continue;
        bool known = false;
        for (const auto& row : Catalogue)
            known = known || row.Field == member.Field;
        if (!known)
            return false;
    }
    return true;
}

constexpr int32_t EntriesInGroup(int32_t group)
{
    int32_t count = 0;
    for (const auto& member : Groups)
        count += (member.Group == group && !member.Derived) ? 1 : 0;
    return count;
}

constexpr bool GroupSizes()
{
    constexpr int32_t sizes[Dictionary::GroupCount] = {1, 1, 1, 1, 3, 2, 6, 4, 8, 9, 32, 10, 24, 8};
    for (int32_t group = 0; group < Dictionary::GroupCount; ++group)
    {
        if (EntriesInGroup(group) != sizes[group])
            return false;
    }
    return true;
}

constexpr int32_t CountOf(EntryKind kind)
{
    int32_t count = 0;
    for (const auto& row : Catalogue)
        count += row.Kind == kind ? 1 : 0;
    return count;
}

// uint16 for "heroBonuses" alone; int16 for nine named tables; uint8 for every other collection.
constexpr bool CountWidths()
{
    constexpr std::string_view shortCounts[] = {
        "items",       "researches",    "specialSkills", "quests", "armors", "ef", "dailyQuestCheckpoints",
        "dailyQuests", "strongholdMaps"};
    for (const auto& row : Catalogue)
    {
        Serialization::IntWidth expected = Serialization::IntWidth::Byte;
        if (row.Name == "heroBonuses")
            expected = Serialization::IntWidth::UShort;
        for (const auto name : shortCounts)
        {
            if (row.Name == name)
                expected = Serialization::IntWidth::Short;
        }
        if (row.Count != expected)
            return false;
    }
    return true;
}

static_assert(std::size(Catalogue) == Dictionary::EntryCount, "the dictionary has 110 entries");
static_assert(RowsNumberedInOrder(), "catalogue rows are numbered 1 to 110 in list order");
static_assert(AllAscii(), "entry names are ASCII, so their sector keys are the hash of their bytes");
static_assert(Unique([](const CatalogueRow& row) { return row.Name; }), "entry names are unique");
static_assert(Unique([](const CatalogueRow& row) { return row.Constant; }), "entry constants are unique");
static_assert(Unique([](const CatalogueRow& row) { return row.Property; }), "entry properties are unique");
static_assert(Unique([](const CatalogueRow& row) { return row.Field; }), "entry fields are unique");
static_assert(Unique([](const CatalogueRow& row) { return SectorKey(row.Name); }),
              "no two entry names share a sector key");
static_assert(std::size(Catalogue) <= 255, "a binary file holds at most 255 sectors");
static_assert(EveryEntryInItsGroupOnce(), "every entry is loaded once, by the group its row names");
static_assert(GroupsNameEntriesInOrder(), "the groups name entries and are listed in order");
static_assert(GroupSizes(), "the groups load 1, 1, 1, 1, 3, 2, 6, 4, 8, 9, 32, 10, 24 and 8 entries");
static_assert(CountOf(EntryKind::Special) == 5, "five entries are single objects");
static_assert(CountWidths(), "the count widths of the tables");

// The value types a row names agree with its serializer.
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) \
    static_assert(Serialization::IsSharedPtr<serializer::Value>::value,             \
                  "a single object is held by "                                     \
                  "pointer");
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group) \
    static_assert(std::is_base_of_v<ISerializable, value>,                                      \
                  "a serializable table's records read "                                        \
                  "themselves");
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    static_assert(std::is_same_v<serializer::Value, std::shared_ptr<value>>,                              \
                  "the serializer makes the value");
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) \
    static_assert(std::is_same_v<serializer::Value, std::pair<key, value>>,                           \
                  "the serializer reads the "                                                         \
                  "pairs");
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE
}  // namespace

Dictionary::Dictionary() = default;

std::vector<IDictionaryEntry*> Dictionary::GetEntries()
{
    return {
#define DICTIONARY_SPECIAL(row, constant, name, property, field, serializer, group) &field,
#define DICTIONARY_SERIALIZABLE(row, constant, name, property, field, key, value, count, group) &field,
#define DICTIONARY_SERIALIZED(row, constant, name, property, field, key, value, serializer, count, group) \
    &field,
#define DICTIONARY_SIMPLE(row, constant, name, property, field, key, value, serializer, count, group) &field,
#include "dictionary/core/DictionaryCatalogue.def"
#undef DICTIONARY_SPECIAL
#undef DICTIONARY_SERIALIZABLE
#undef DICTIONARY_SERIALIZED
#undef DICTIONARY_SIMPLE
    };
}

DictionaryBase::LoadingThreads Dictionary::CreateLoadingThreads(TimePoint startTime,
                                                                LoadingTimes* loadingTimes)
{
    std::array<std::vector<ILoadable*>, GroupCount> groups;
#define DICTIONARY_GROUP(group, field) groups[group].push_back(&field);
#define DICTIONARY_GROUP_DERIVED(group, field) groups[group].push_back(&field);
#include "dictionary/core/DictionaryGroups.def"
#undef DICTIONARY_GROUP
#undef DICTIONARY_GROUP_DERIVED

    LoadingThreads threads;
    threads.reserve(groups.size());
    for (int32_t key = 0; key < GroupCount; ++key)
    {
        threads.push_back(CreateThread(key, startTime, loadingTimes,
                                       [members = std::move(groups[static_cast<size_t>(key)])]
                                       {
                                           for (ILoadable* member : members)
                                               member->Load();
                                       }));
    }
    return threads;
}

int32_t Dictionary::GetFraction(const Serialization::Json::JsonRead::Node& node)
{
    namespace JsonRead = Serialization::Json::JsonRead;
    return JsonRead::Int(JsonRead::Member(node, "fractionId"));
}

bool Dictionary::ResourcePriceMatchPredicate(const std::shared_ptr<PriceBase>& price)
{
    return dynamic_cast<const ResourcePrice*>(price.get()) != nullptr;
}

bool Dictionary::MoneyPriceMatchPredicate(const std::shared_ptr<PriceBase>& price)
{
    return dynamic_cast<const MoneyPrice*>(price.get()) != nullptr;
}

std::shared_ptr<ResourcePrice> Dictionary::FindResourcePrice(const std::shared_ptr<Condition>& condition)
{
    if (!condition)
        return nullptr;
    for (const auto& price : condition->Prices)
    {
        if (ResourcePriceMatchPredicate(price))
            return std::static_pointer_cast<ResourcePrice>(price);
    }
    return nullptr;
}

std::shared_ptr<MoneyPrice> Dictionary::FindMoneyPrice(const std::shared_ptr<Condition>& condition)
{
    if (!condition)
        return nullptr;
    for (const auto& price : condition->Prices)
    {
        if (MoneyPriceMatchPredicate(price))
            return std::static_pointer_cast<MoneyPrice>(price);
    }
    return nullptr;
}
}  // namespace DictionaryInfo
