#pragma once

#include "dictionary/core/IEntryWriter.h"
#include "dictionary/core/ObjectEntry.h"

namespace DictionaryInfo
{
// A single object read and written by TSerializer (whose values are pointers). Once loaded it
// refuses another reader.
template <class TSerializer>
class SpecialObjectEntry : public ObjectEntry<typename TSerializer::Value>
{
public:
    using ValueType = typename TSerializer::Value;

    using ObjectEntry<ValueType>::ObjectEntry;

    void Write(IEntryWriter& writer) const override
    {
        writer.WriteSpecialObject<TSerializer>(this->Key(), this->Entity());
    }

protected:
    ValueType LoadInternal(IEntryReader& reader) const override
    {
        return reader.template LoadSpecialObject<TSerializer>(this->Key());
    }
};
}  // namespace DictionaryInfo
