// norveks-dictconv: converts the static dictionary between its JSON and binary forms.
//
//   norveks-dictconv to-binary <in.json> <out.bin> [--stats]
//       Parses the JSON form into a dictionary root, writes every entry of the catalogue with the
//       binary entry writer, parses the result into a second root and checks that it writes the
//       same bytes again. --stats prints the width and value range of every field.
//   norveks-dictconv info <in.bin>
//       Prints the version and the sector table, naming the sectors of known entries.
//
// Exit status: 0 on success, 1 when the input cannot be read or converted, 2 on bad usage.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/UtilsHelper.h"
#include "dictionary/core/BinaryEntryReader.h"
#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/Dictionary.h"
#include "dictionary/serialization/BinarySerializingContext.h"
#include "dictionary/serialization/IntWidth.h"
#include "dictionary/serialization/SerializationError.h"

namespace
{

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// One sector per entry, in the root's entry order.
std::vector<uint8_t> WriteAll(DictionaryInfo::Dictionary& root,
                              Serialization::BinarySerializingContext& context)
{
    DictionaryInfo::BinaryEntryWriter writer(context);
    writer.SetVersion(root.Version());
    for (const auto* entry : root.GetEntries())
        entry->Write(writer);
    return writer.GetAllBytes();
}

void PrintStatistics(const Serialization::BinarySerializingContext& context)
{
    std::vector<const Serialization::BinarySerializingContext::PropertyInfo*> rows;
    for (const auto& [name, info] : context.Properties)
        rows.push_back(&info);
    std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Key < b->Key; });
    for (const auto* info : rows)
    {
        std::cout << info->Key << '\t' << Serialization::IntWidthName(info->Type) << '\t' << info->MinValue
                  << '\t' << info->MaxValue << '\n';
    }
}

int ToBinary(const std::string& inPath, const std::string& outPath, bool stats)
{
    std::vector<uint8_t> text;
    if (!ReadFile(inPath, text))
    {
        std::cerr << "cannot read " << inPath << '\n';
        return 1;
    }
    DictionaryInfo::Dictionary fromJson;
    try
    {
        fromJson.ParseJson(text);
    }
    catch (const std::exception& error)
    {
        std::cerr << inPath << ": " << Serialization::DescribeError(error) << '\n';
        return 1;
    }

    Serialization::BinarySerializingContext context;
    const auto bytes = WriteAll(fromJson, context);

    // The file must parse back to tables that write the same bytes.
    DictionaryInfo::Dictionary fromBinary;
    auto copy = bytes;
    fromBinary.ParseBinary(copy);
    Serialization::BinarySerializingContext checkContext;
    if (WriteAll(fromBinary, checkContext) != bytes)
    {
        std::cerr << "the binary form does not read back to the same tables\n";
        return 1;
    }

    if (!WriteFile(outPath, bytes))
    {
        std::cerr << "cannot write " << outPath << '\n';
        return 1;
    }
    std::cerr << outPath << ": version " << fromJson.Version() << ", " << fromJson.GetEntries().size()
              << " entries, " << bytes.size() << " bytes\n";
    if (stats)
        PrintStatistics(context);
    return 0;
}

int Info(const std::string& inPath)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(inPath, bytes))
    {
        std::cerr << "cannot read " << inPath << '\n';
        return 1;
    }
    const size_t size = bytes.size();
    DictionaryInfo::BinaryEntryReader reader(std::move(bytes));
    std::unordered_map<int32_t, std::string> names;
    DictionaryInfo::Dictionary root;
    for (const auto* entry : root.GetEntries())
        names[Utils::Helper::GetDeterministicHashCode(entry->Key())] = entry->Key();

    std::vector<std::pair<int32_t, DictionaryInfo::BinaryEntryReader::SectorInfo>> rows(
        reader.Sectors().begin(), reader.Sectors().end());
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.Index < b.second.Index; });
    std::cout << "version " << reader.Version() << ", " << rows.size() << " sectors, " << size << " bytes\n";
    for (const auto& [key, sector] : rows)
    {
        const auto name = names.find(key);
        const bool inside = sector.Count >= 0 && sector.Index >= 0 &&
                            sector.Index + sector.Count <= static_cast<int64_t>(size);
        std::cout << key << '\t' << sector.Index << '\t' << sector.Count << '\t'
                  << (name != names.end() ? name->second : "?") << (inside ? "" : "\t(outside the file)")
                  << '\n';
    }
    return 0;
}

int Usage()
{
    std::cerr << "usage: norveks-dictconv to-binary <in.json> <out.bin> [--stats]\n"
                 "       norveks-dictconv info <in.bin>\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        if (args.size() >= 3 && args.size() <= 4 && args[0] == "to-binary")
        {
            if (args.size() == 4 && args[3] != "--stats")
                return Usage();
            return ToBinary(args[1], args[2], args.size() == 4);
        }
        if (args.size() == 2 && args[0] == "info")
            return Info(args[1]);
        return Usage();
    }
    catch (const std::exception& error)
    {
        std::cerr << Serialization::DescribeError(error) << '\n';
        return 1;
    }
}
