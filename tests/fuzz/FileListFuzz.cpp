// Feeds arbitrary bytes to the parser of a manifest's file list. Any input may be refused, but
// only with an error: no crash, no read outside the data, no allocation the data cannot back, and
// never an entry with a negative size. What loads must write back and parse again to the same
// entries.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "content/BundlesPreloader.h"
#include "dictionary/serialization/BinaryWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto files = BundlesPreloader::ParseFileList(std::span<const uint8_t>(data, size));
    if (!files)
        return 0;
    for (const auto& [path, entry] : *files)
    {
        if (!entry || entry->Size < 0 || entry->File != path)
            std::abort();
    }
    Serialization::Binary::BinaryWriter writer(nullptr);
    writer.Write<int16_t>(static_cast<int32_t>(files->size()), "Count");
    for (const auto& [path, entry] : *files)
        entry->Serialize(writer);
    auto again = BundlesPreloader::ParseFileList(writer.Bytes());
    if (!again || again->size() != files->size())
        std::abort();
    for (const auto& [path, entry] : *files)
    {
        auto found = again->find(path);
        if (found == again->end() || found->second->Url != entry->Url || found->second->Size != entry->Size ||
            found->second->Required != entry->Required)
            std::abort();
    }
    return 0;
}
