// Feeds arbitrary bytes to the binary dictionary reader and the record readers. Any input may
// fail to load, but only with an error: no crash, no read outside the data, no allocation the
// data cannot back. What loads must also write back and load again to the same bytes.
//
// The first byte picks the mode: even, the bytes after it are a whole dictionary file; odd, they
// are the content of one sector read straight by the collection readers.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "../dictionary/TestRecords.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/PointSerializer.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/SerializationContext.h"

namespace
{
using namespace TestRecords;
using DictionaryInfo::BinaryEntryReader;
using DictionaryInfo::BinaryEntryWriter;

template <class F>
void Try(F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception&)
    {
    }
}

// Writes what a load produced as a one-sector file, loads that file and writes again: the two
// files must be equal. What loads but does not fit its written width (an id read as int16 and
// written as uint16) may refuse to write; that is no fault. A file this writer made must load.
template <class LoadFn, class WriteFn>
void RoundTrip(LoadFn load, WriteFn write)
{
    std::vector<uint8_t> first;
    try
    {
        Serialization::BinarySerializingContext context;
        BinaryEntryWriter writer(context);
        write(writer, load(nullptr));
        first = writer.GetAllBytes();
    }
    catch (const std::exception&)
    {
        return;
    }
    try
    {
        auto reader = std::make_shared<BinaryEntryReader>(first);
        Serialization::BinarySerializingContext context;
        BinaryEntryWriter writer(context);
        write(writer, load(reader.get()));
        if (writer.GetAllBytes() != first)
            std::abort();
    }
    catch (const std::exception&)
    {
        std::abort();
    }
}

// An absent object has nothing to write back.
template <class T>
const T& Present(const T& value)
{
    if (!value)
        throw std::runtime_error("absent");
    return value;
}

void FileMode(const std::vector<uint8_t>& bytes)
{
    std::shared_ptr<BinaryEntryReader> reader;
    try
    {
        reader = std::make_shared<BinaryEntryReader>(bytes);
    }
    catch (const std::exception&)
    {
        return;
    }
    auto source = [&](BinaryEntryReader* other)
    {
        return other != nullptr ? other : reader.get();
    };

    Try(
        [&]
        {
            RoundTrip(
                [&](BinaryEntryReader* r)
                { return source(r)->LoadSerializableEntities<int32_t, Building, uint8_t>("buildings"); },
                [](BinaryEntryWriter& w, const auto& table)
                { w.WriteSerializableEntities<uint8_t>("buildings", table); });
        });
    Try(
        [&]
        {
            RoundTrip(
                [&](BinaryEntryReader* r)
                { return source(r)->LoadSerializableEntities<int32_t, Unit, int16_t>("alliance units"); },
                [](BinaryEntryWriter& w, const auto& table)
                { w.WriteSerializableEntities<int16_t>("alliance units", table); });
        });
    Try(
        [&]
        {
            RoundTrip(
                [&](BinaryEntryReader* r)
                {
                    return source(r)
                        ->LoadEntitiesWithSerializer<RequirementType, RequirementSerializer, uint16_t>(
                            "requirements");
                },
                [](BinaryEntryWriter& w, const auto& table)
                { w.WriteEntitiesWithSerializer<RequirementSerializer, uint16_t>("requirements", table); });
        });
    Try(
        [&]
        {
            RoundTrip(
                [&](BinaryEntryReader* r)
                {
                    return source(r)
                        ->LoadSimple<int32_t, double, DictionaryInfo::IntDoublePairSerializer, int32_t>(
                            "multipliers");
                },
                [](BinaryEntryWriter& w, const auto& table)
                { w.WriteSimple<DictionaryInfo::IntDoublePairSerializer, int32_t>("multipliers", table); });
        });
    Try(
        [&]
        {
            RoundTrip([&](BinaryEntryReader* r)
                      { return Present(source(r)->LoadSpecialObject<AwardSerializer>("award")); },
                      [](BinaryEntryWriter& w, const auto& value)
                      { w.WriteSpecialObject<AwardSerializer>("award", value); });
        });
    Try(
        [&]
        {
            RoundTrip([&](BinaryEntryReader* r)
                      { return Present(source(r)->LoadSerializableObject<Unit>("boss")); },
                      [](BinaryEntryWriter& w, const auto& value)
                      { w.WriteSerializableObject("boss", *value); });
        });
    reader->Dispose();
}

void RecordMode(const std::vector<uint8_t>& bytes)
{
    Serialization::SerializationContext context;
    Try(
        [&]
        {
            Serialization::Binary::BinaryReader reader(bytes);
            Serialization::Binary::BinarySerializableExtension::ReadEntityDic<int32_t, Building>(
                reader, reader.ReadCount<uint8_t>(), &context);
        });
    Try(
        [&]
        {
            Serialization::Binary::BinaryReader reader(bytes);
            Serialization::Binary::BinarySerializerExtension::ReadList<PriceSerializer>(
                reader, reader.ReadCount<int16_t>(), &context);
        });
    Try(
        [&]
        {
            Serialization::Binary::BinaryReader reader(bytes);
            Serialization::Binary::BinarySerializerExtension::ReadSimpleSortedDic<
                int32_t, double, DictionaryInfo::IntDoublePairSerializer>(reader, reader.ReadCount<int32_t>(),
                                                                          &context);
        });
    Try(
        [&]
        {
            Serialization::Binary::BinaryReader reader(bytes);
            Serialization::Binary::BinarySerializerExtension::ReadList<DictionaryInfo::PointSerializer>(
                reader, reader.ReadCount<uint16_t>(), &context);
            Serialization::Binary::BinarySerializableExtension::ReadIntList(reader, reader.ReadInt32());
        });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) == 0)
        FileMode(bytes);
    else
        RecordMode(bytes);
    return 0;
}
