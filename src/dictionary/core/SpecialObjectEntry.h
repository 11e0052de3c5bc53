#pragma once

#include <stdexcept>
#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/core/IEntryWriter.h"
#include "dictionary/serialization/SerializationError.h"

namespace DictionaryInfo
{
// A single object read and written by TSerializer (whose values are pointers). Once loaded it
// refuses another reader.
template <class TSerializer>
class SpecialObjectEntry : public DictionaryEntry
{
public:
    using Value = typename TSerializer::Value;

    using DictionaryEntry::DictionaryEntry;

    void SetReader(std::shared_ptr<IEntryReader> reader) override
    {
        if (_entity)
            throw std::invalid_argument("SpecialObjectContainer(" + Key() + ") loaded");
        DictionaryEntry::SetReader(std::move(reader));
    }

    bool IsLoaded() const override { return _entity != nullptr; }

    void Load() override
    {
        if (_entity)
            return;
        if (!Reader())
            throw Serialization::SerializationError("SpecialObjectContainer(" + Key() + ") has no reader");
        _entity = Reader()->template LoadSpecialObject<TSerializer>(Key());
        ClearDataSource();
    }

    // Loads the object when it is not there yet; null when its load produced nothing.
    const Value& GetValue()
    {
        Load();
        return _entity;
    }

    void Write(IEntryWriter& writer) const override
    {
        writer.WriteSpecialObject<TSerializer>(Key(), _entity);
    }

private:
    Value _entity;
};
}  // namespace DictionaryInfo
