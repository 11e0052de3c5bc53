/*
 * Adds a preset id to the base award's amount and reports a constant quality.
 */
#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A count of a mega rune preset, always of legendary quality.
class MegaRunePresetAward : public AwardBase
{
public:
    MegaRunePresetAward() : AwardBase(Api::PresentType::MegaRunePreset) {}

    int32_t MegaRunePresetId() const override { return _megaRunePresetId; }
    // The quality is not a field and is not serialized, so IPresent::IsPresentsAggregatable needs
    // only the preset id to match two such awards.
    Api::MaterialClassType MaterialClassType() const override { return Api::MaterialClassType::Legendary; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "count");
        v.Int(_megaRunePresetId, Serialization::Form::I32, "presetId", "MegaRunePresetId");
    }
    SERIALIZABLE_RECORD(MegaRunePresetAward)

private:
    int32_t _megaRunePresetId = 0;
};
}  // namespace DictionaryInfo
