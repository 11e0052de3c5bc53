#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary/core/DictionaryEntry.h"
#include "dictionary/core/LoadedEvent.h"
#include "dictionary/serialization/SerializationError.h"

namespace DictionaryInfo
{
// A single-object entry (TValue a pointer): loads its object through one loader of the reader,
// raises Loaded (also when the load produced nothing), then gives the reader back. Once loaded it
// refuses another reader. Like the tables, its first load must not run on two threads at once.
template <class TValue>
class ObjectEntry : public DictionaryEntry
{
public:
    using DictionaryEntry::DictionaryEntry;

    void SetReader(std::shared_ptr<IEntryReader> reader) override
    {
        if (_entity)
            throw std::invalid_argument(ToString() + " loaded");
        DictionaryEntry::SetReader(std::move(reader));
    }

    bool IsLoaded() const override { return _entity != nullptr; }

    void Load() override { LoadObject(); }

    // Loads the object when it is not there yet; null when its load produced nothing. Once the
    // reader has been given back without an object, every later call fails.
    const TValue& Value() const
    {
        LoadObject();
        return _entity;
    }

    uint64_t AddLoaded(LoadedHandler handler) override { return _loaded.Add(std::move(handler)); }
    void RemoveLoaded(uint64_t handle) override { _loaded.Remove(handle); }

    void Dispose() override
    {
        ClearDataSource();
        _entity = nullptr;
        _loaded.Clear();
    }

    std::string ToString() const override { return "SpecialObjectContainer(" + Key() + ")"; }

protected:
    virtual TValue LoadInternal(IEntryReader& reader) const = 0;

    const TValue& Entity() const { return _entity; }

private:
    void LoadObject() const
    {
        if (_entity)
            return;
        if (!Reader())
            throw Serialization::SerializationError(ToString() + " has no reader");
        _entity = LoadInternal(*Reader());
        _loaded.Raise();
        ClearDataSource();
    }

    mutable TValue _entity;
    LoadedEvent _loaded;
};
}  // namespace DictionaryInfo
