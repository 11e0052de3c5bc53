#pragma once

#include <cstdint>
#include <string>

#include "dictionary/records/PriceBase.h"

namespace DictionaryInfo
{
// Rune fragments of one type.
class RuneFragmentPrice : public PriceBase
{
public:
    RuneFragmentPrice() : PriceBase(Api::PriceType::RuneFragment) {}

    int32_t FragmentType = 0;

    std::string ToString() const override;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
        v.Int(FragmentType, Serialization::Form::U8, "f", "FragmentType");
    }
    SERIALIZABLE_RECORD(RuneFragmentPrice)
};
}  // namespace DictionaryInfo
