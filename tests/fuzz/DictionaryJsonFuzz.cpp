// Feeds arbitrary text to the JSON dictionary reader with one entry of every kind. Any input may
// fail to load an entry, but only with an error. What loads must write as a binary file that
// loads again and writes the same bytes: JSON -> binary -> binary is stable.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "../dictionary/TestRecords.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/JsonEntryReader.h"
#include "dictionary/core/SerializableCollectionEntry.h"
#include "dictionary/core/SerializableObjectEntry.h"
#include "dictionary/core/SerializedCollectionEntry.h"
#include "dictionary/core/SimpleCollectionEntry.h"
#include "dictionary/core/SpecialObjectEntry.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "net/JSON.h"
#include "platform/engine/Log.h"

namespace
{
using namespace TestRecords;
using namespace DictionaryInfo;

struct Entries
{
    SerializableCollectionEntry<int32_t, Building> buildings{"buildings"};
    SerializableCollectionEntry<int32_t, Unit, int16_t> units{"alliance units"};
    SerializedCollectionEntry<RequirementType, RequirementSerializer, uint16_t> requirements{"requirements"};
    SimpleCollectionEntry<int32_t, double, IntDoublePairSerializer, int32_t> multipliers{"multipliers"};
    SpecialObjectEntry<RequirementSerializer> heroLevel{"heroLevel"};
    SerializableObjectEntry<Unit> boss{"boss"};

    std::vector<IDictionaryEntry*> All()
    {
        return {&buildings, &units, &requirements, &multipliers, &heroLevel, &boss};
    }
};

// Loads each selected entry from the reader; the entries that loaded.
std::vector<bool> Load(Entries& entries, const std::shared_ptr<IEntryReader>& reader,
                       const std::vector<bool>& wanted)
{
    const auto all = entries.All();
    std::vector<bool> loaded(all.size(), false);
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (wanted[i])
        {
            all[i]->SetReader(reader);
        }
    }
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (!wanted[i])
        {
            continue;
        }
        try
        {
            all[i]->Load();
        }
        catch (const std::exception&)
        {
        }
        loaded[i] = all[i]->IsLoaded();
    }
    return loaded;
}

std::vector<uint8_t> Write(Entries& entries, const std::vector<bool>& selected, int32_t version)
{
    Serialization::BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(version);
    const auto all = entries.All();
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (selected[i])
        {
            all[i]->Write(writer);
        }
    }
    return writer.GetAllBytes();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto document =
        SimpleJson::JSON::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
    {
        return 0;
    }
    // The reader takes the version when made: a version that is no number fails as raised.
    std::shared_ptr<JsonEntryReader> jsonReader;
    try
    {
        jsonReader = std::make_shared<JsonEntryReader>(document);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    Entries fromJson;
    const std::vector<bool> everything(fromJson.All().size(), true);
    const std::vector<bool> loaded = Load(fromJson, jsonReader, everything);

    // What the JSON gave may not fit the binary widths (an id of 70000 in an int16 table): such
    // a table refuses to write, which is no fault.
    std::vector<uint8_t> first;
    int32_t version = 0;
    try
    {
        version = jsonReader->Version();
        first = Write(fromJson, loaded, version);
    }
    catch (const std::exception&)
    {
        return 0;
    }

    // A file this writer made must load, entry for entry, and write the same bytes again.
    try
    {
        Entries fromBinary;
        auto binaryReader = std::make_shared<BinaryEntryReader>(first);
        if (binaryReader->Version() != version)
        {
            std::abort();
        }
        if (Load(fromBinary, binaryReader, loaded) != loaded)
        {
            std::abort();
        }
        if (Write(fromBinary, loaded, version) != first)
        {
            std::abort();
        }
    }
    catch (const std::exception&)
    {
        std::abort();
    }
    return 0;
}
