#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "dictionary/records/ApiEnums.h"

namespace DictionaryInfo
{
// Everything that can be shown and counted as a present: the dictionary's awards and the presents
// the server sends. A property that does not apply to a kind of present reads as 0.
class IPresent
{
public:
    virtual ~IPresent() = default;

    virtual Api::PresentType Type() const = 0;
    virtual int64_t Value() const = 0;
    virtual double ValueAsDouble() const = 0;
    virtual int32_t JewelryType() const = 0;
    virtual int32_t MaterialId() const = 0;
    virtual int32_t ArmorId() const = 0;
    virtual int32_t ArmorEnchantLevel() const = 0;
    virtual Api::MaterialClassType MaterialClassType() const = 0;
    virtual int32_t ItemId() const = 0;
    virtual Api::UnitId UnitId() const = 0;
    virtual Api::ResourceType Resource() const = 0;
    virtual Api::AllianceResourceType AllianceResource() const = 0;
    virtual int32_t RuneType() const = 0;
    virtual int32_t RuneFragmentType() const = 0;
    virtual int32_t SkinId() const = 0;
    virtual int32_t PassId() const = 0;
    virtual int32_t AchievementId() const = 0;
    virtual bool IsCounselor() const = 0;
    virtual int32_t MegaRunePresetId() const = 0;
    virtual int32_t Level() const = 0;
    // Adds another present of the same thing to this one.
    virtual void Aggregate(const IPresent& other) = 0;
    virtual std::shared_ptr<IPresent> Clone() const = 0;

    // The five kinds whose amount is a double: money, resources, loyalty and valor points,
    // alliance resources.
    static bool IsDoubleValue(Api::PresentType type);
    // False for an absent present.
    static bool IsDoubleValue(const IPresent* present);
    // The amounts a present of the type keeps: for a double kind the double and the double cut
    // toward zero (saturating; positive infinity gives the smallest value), else the integer and
    // the integer as a double.
    static std::pair<int64_t, double> SetAndValidateValues(Api::PresentType type, int64_t value,
                                                           double valueAsDouble);
    // Whether two presents are the same thing and may be summed into one.
    static bool IsPresentsAggregatable(const IPresent& p1, const IPresent& p2);
};
}  // namespace DictionaryInfo
