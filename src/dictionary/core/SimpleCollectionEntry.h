#pragma once

#include <cstdint>

#include "dictionary/core/CollectionEntry.h"
#include "dictionary/core/IEntryWriter.h"

namespace DictionaryInfo
{
// A table of key and value pairs read and written by the pair serializer TSerializer; the binary
// count has the width TCount.
template <class TKey, class TValue, class TSerializer, class TCount = uint8_t>
class SimpleCollectionEntry : public CollectionEntry<TKey, TValue>
{
public:
    using Base = CollectionEntry<TKey, TValue>;
    using Base::Base;
    using typename Base::Map;

    void Write(IEntryWriter& writer) const override
    {
        writer.WriteSimple<TSerializer, TCount>(this->Key(), this->Table());
    }

protected:
    Map LoadInternal(IEntryReader& reader) const override
    {
        return reader.LoadSimple<TKey, TValue, TSerializer, TCount>(this->Key());
    }
};
}  // namespace DictionaryInfo
