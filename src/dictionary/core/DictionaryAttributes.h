#pragma once

#include <atomic>
#include <string_view>

namespace DictionaryInfo
{
// The switch between pooled and inline loading, and the short JSON keys that several record
// readers share (several names share one key).
class DictionaryAttributes
{
public:
    // True: every loading group runs on a worker of the thread pool; false: each runs to its end
    // on the thread that creates it. True unless a test or tool changes it.
    static std::atomic<bool> TryUseThreads;

    static constexpr std::string_view ARMOR_TYPE = "armorId";
    static constexpr std::string_view BOOST_TYPE = "b";
    static constexpr std::string_view BUILDING_ID = "bi";
    static constexpr std::string_view BUILDING_TYPE = "bt";
    static constexpr std::string_view CITY_ID = "c";
    static constexpr std::string_view CITY_LEVEL = "cl";
    static constexpr std::string_view CITY_TYPE = "c";
    static constexpr std::string_view CLASS_TYPE = "c";
    static constexpr std::string_view COUNSELOR_ID = "c";
    static constexpr std::string_view EFFECTS = "ef";
    static constexpr std::string_view EFFECT_ID = "ei";
    static constexpr std::string_view EFFECT_VALUE = "ev";
    static constexpr std::string_view ID = "i";
    static constexpr std::string_view IMPROVE_ID = "ii";
    static constexpr std::string_view IMPROVE_LEVEL = "il";
    static constexpr std::string_view ITEM_ID = "i";
    static constexpr std::string_view JEWELRY_TYPE = "j";
    static constexpr std::string_view LEVEL = "l";
    static constexpr std::string_view LEVEL_ID = "lid";
    static constexpr std::string_view MATERIAL_CLASS = "c";
    static constexpr std::string_view MATERIAL_CLASS_TYPE = "m";
    static constexpr std::string_view MATERIAL_QUALITY = "q";
    static constexpr std::string_view MATERIAL_TYPE = "m";
    static constexpr std::string_view NAME = "n";
    static constexpr std::string_view OBTAINS = "o";
    static constexpr std::string_view ACTIVATION_OBTAINS_CONTAINER = "ao";
    static constexpr std::string_view OBTAINS_CONTAINER = "o";
    static constexpr std::string_view OBTAIN_TYPE = "ot";
    static constexpr std::string_view POWER = "pw";
    static constexpr std::string_view PRESENTS = "pr";
    static constexpr std::string_view PAID_PRESENTS = "ppr";
    static constexpr std::string_view PRESENT_TYPE = "p";
    static constexpr std::string_view PRICES = "p";
    static constexpr std::string_view PRICE_TYPE = "p";
    static constexpr std::string_view RECIPE_ID = "r";
    static constexpr std::string_view REQUIREMENTS = "r";
    static constexpr std::string_view RESEARCH_TYPE = "r";
    static constexpr std::string_view RESOURCE_ID = "r";
    static constexpr std::string_view RESOURCES_MULTIPLIER = "rm";
    static constexpr std::string_view RESOURCE_TYPE = "r";
    static constexpr std::string_view RUNE_TYPE = "r";
    static constexpr std::string_view RUNE_DUST_CONV_MUL = "rdcm";
    static constexpr std::string_view QUALITY_ID = "qid";
    static constexpr std::string_view SKILL_ID = "s";
    static constexpr std::string_view SKIN_ID = "skinId";
    static constexpr std::string_view TASK_CLASS = "tc";
    static constexpr std::string_view TIME = "t";
    static constexpr std::string_view TYPE = "t";
    static constexpr std::string_view VALUE = "v";
    static constexpr std::string_view MIN_HERO_LEVEL = "ml";
    static constexpr std::string_view CRAFT_MATERIALS = "crm";
    static constexpr std::string_view CRAFT_ARMORS = "cra";
    static constexpr std::string_view PASS_ID = "pi";
    static constexpr std::string_view RUNE_FRAGMENT_TYPE = "f";
    static constexpr std::string_view iS_NOTIFICATION_REQUIRED = "inr";
    static constexpr std::string_view COUNT = "count";
    static constexpr std::string_view BONUS_TOTAL_WEIGHT = "btw";
    static constexpr std::string_view BONUSES = "bn";
    static constexpr std::string_view BONUS_ID = "bid";
    static constexpr std::string_view MIN_VALUE = "mnv";
    static constexpr std::string_view MAX_VALUE = "mxv";
    static constexpr std::string_view OBTAIN_TYPE_ID = "k";

    // The dungeon mode's keys.
    struct Rorerod
    {
        static constexpr std::string_view ROOMS_MAP = "rm";
        static constexpr std::string_view DOORS = "d";
        static constexpr std::string_view ROOM_ID = "ri";
        static constexpr std::string_view DOOR_KIND = "dk";
        static constexpr std::string_view VIEW_CONFIG_PATH = "vcp";
        static constexpr std::string_view MINIMAP_CONFIG_PATH = "mcp";
        static constexpr std::string_view MAP_PRESET_ID = "mp";
        static constexpr std::string_view MAX_ENTRANCE_PER_DAY = "me";
        static constexpr std::string_view CRAFTABLE = "cr";
        static constexpr std::string_view CATACOMB_TYPE = "ct";
        static constexpr std::string_view PREVIOUS_FLOOR_ID = "pf";
        static constexpr std::string_view STORE_TYPE = "st";
        static constexpr std::string_view PRESENT = "pr";
        static constexpr std::string_view DEFENCE_HIT_ZONES = "dz";
        static constexpr std::string_view ZONE_ID = "zi";
        static constexpr std::string_view UNIQUE_NAME_ID = "ui";
    };
};
}  // namespace DictionaryInfo
