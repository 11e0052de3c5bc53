/*
 * Holds the rules on present amounts and on merging presents that do not depend on a concrete
 * class. One table of types decides which amounts are doubles, and the amount conversion relies on
 * it. The merge test compares only the properties that tell two presents of a kind apart, never
 * their amounts.
 */
#include "dictionary/records/IPresent.h"

#include <cmath>
#include <limits>

namespace DictionaryInfo
{
using Api::PresentType;

bool IPresent::IsDoubleValue(PresentType type)
{
    switch (type)
    {
        case PresentType::Money:
        case PresentType::Resource:
        case PresentType::LoyaltyPoints:
        case PresentType::ValorPoints:
        case PresentType::AllianceResource:
            return true;
        default:
            return false;
    }
}

bool IPresent::IsDoubleValue(const IPresent* present)
{
    return present != nullptr && IsDoubleValue(present->Type());
}

std::pair<int64_t, double> IPresent::SetAndValidateValues(PresentType type, int64_t value,
                                                          double valueAsDouble)
{
    // For an integer kind the passed double is ignored and rebuilt: value 5 with double 7.5 gives
    // 5 and 5.0.
    if (!IsDoubleValue(type))
        return {value, static_cast<double>(value)};
    // The managed conversion this form was written with: out of range saturates to the limits,
    // positive infinity to the smallest value, NaN to 0.
    int64_t truncated;
    // NaN is tested first because it fails both range comparisons and would reach the cast, which
    // is undefined for it. Infinity comes before the range tests, or the positive one would give
    // the largest value. In range, 2.9 becomes 2 and -2.9 becomes -2.
    if (std::isnan(valueAsDouble))
        truncated = 0;
    else if (std::isinf(valueAsDouble))
        truncated = std::numeric_limits<int64_t>::min();
    else if (valueAsDouble >= 9223372036854775808.0)
        truncated = std::numeric_limits<int64_t>::max();
    else if (valueAsDouble < -9223372036854775808.0)
        truncated = std::numeric_limits<int64_t>::min();
    else
        truncated = static_cast<int64_t>(valueAsDouble);
    // The integer argument plays no part for a double kind; the double is returned unchanged, even
    // when it was NaN or out of range.
    return {truncated, valueAsDouble};
}

bool IPresent::IsPresentsAggregatable(const IPresent& p1, const IPresent& p2)
{
    if (p1.Type() != p2.Type())
        return false;
    switch (p1.Type())
    {
        // These kinds have nothing further to compare, so an equal type is enough.
        case PresentType::Undefined:
        case PresentType::Money:
        case PresentType::VipPoints:
        case PresentType::LoyaltyPoints:
        case PresentType::ValorPoints:
        case PresentType::CatacombXp:
            return true;
        case PresentType::Xp:
            return p1.IsCounselor() == p2.IsCounselor();
        case PresentType::Item:
            return p1.ItemId() == p2.ItemId();
        case PresentType::Resource:
            return p1.Resource() == p2.Resource();
        case PresentType::Unit:
            return p1.UnitId() == p2.UnitId();
        case PresentType::Material:
            // Both the id and the quality must match; the same material in two qualities stays as
            // two presents.
            return p1.MaterialClassType() == p2.MaterialClassType() && p1.MaterialId() == p2.MaterialId();
        case PresentType::CatacombMaterial:
            return p1.MaterialId() == p2.MaterialId();
        case PresentType::Jewelry:
            return p1.JewelryType() == p2.JewelryType() && p1.MaterialClassType() == p2.MaterialClassType();
        case PresentType::AllianceResource:
            return p1.AllianceResource() == p2.AllianceResource();
        case PresentType::Rune:
            return p1.RuneType() == p2.RuneType() && p1.MaterialClassType() == p2.MaterialClassType();
        case PresentType::RuneFragment:
            return p1.RuneFragmentType() == p2.RuneFragmentType();
        case PresentType::MegaRunePreset:
            return p1.MegaRunePresetId() == p2.MegaRunePresetId();
        // A kind not listed above, such as a hero skin, is not merged even with an identical
        // present.
        default:
            return false;
    }
}
}  // namespace DictionaryInfo
