#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/serialization/SerializationError.h"

namespace DictionaryInfo
{
// A single-object entry (TValue a pointer): loads its object through one loader of the reader,
// then gives the reader back. Once loaded it refuses another reader.
template <class TValue>
class ObjectEntry : public DictionaryEntry
{
public:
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
        _entity = LoadInternal(*Reader());
        ClearDataSource();
    }

    // Loads the object when it is not there yet; null when its load produced nothing.
    const TValue& GetValue()
    {
        Load();
        return _entity;
    }

protected:
    virtual TValue LoadInternal(IEntryReader& reader) = 0;

    const TValue& Entity() const { return _entity; }

private:
    TValue _entity;
};
}  // namespace DictionaryInfo
