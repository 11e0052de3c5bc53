/*
 * Narrows an effect by three lists, which go into both the hash values and the serialized form in
 * one order: march types, location types, units.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to marches of the listed kinds, to the listed locations, with the listed units.
class MarchEffect : public Effect
{
public:
    MarchEffect() : Effect(Api::EffectType::March) {}

    std::vector<Api::MarchType> MarchTypes;
    std::vector<Api::LocationType> LocationTypes;
    std::vector<Api::UnitId> UnitIds;

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        AppendList(values, MarchTypes);
        AppendList(values, LocationTypes);
        AppendList(values, UnitIds);
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        // March and location types are requested in sorted order for JSON.
        ByteList(v, MarchTypes, "marchTypes", "MarchTypes", JsonOrder::Sorted);
        ByteList(v, LocationTypes, "locationTypes", "LocationTypes", JsonOrder::Sorted);
        // Unit ids keep the order of the file, unlike the two lists above.
        ByteList(v, UnitIds, "unitIds", "UnitIds", JsonOrder::File);
    }
    SERIALIZABLE_RECORD(MarchEffect)
};
}  // namespace DictionaryInfo
