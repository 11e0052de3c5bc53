// Feeds arbitrary bytes to the reader of the bundle cache's index "info.bytes". Any input may be
// refused, but only with an error: no crash, no read outside the data, no allocation the data
// cannot back, and never a bundle whose tag is not one the cache makes (a tag becomes a path the
// cache deletes under). What loads must write back and read again to the same records.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "dictionary/serialization/BinaryWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using BundleCaching::Bundle;
    using BundleCaching::BundleCache;
    BundleCache::BundleMap tags;
    BundleCache::BundleMap urls;
    std::string error;
    BundleCache::ParseBinaryIndex(std::span<const uint8_t>(data, size), tags, urls, error);
    for (const auto& [tag, bundle] : tags)
    {
        if (!Bundle::IsValidTag(tag) || bundle->Tag != tag)
            std::abort();
    }
    for (const auto& [url, bundle] : urls)
    {
        if (!Bundle::IsValidTag(bundle->Tag) || bundle->Url != url)
            std::abort();
    }

    Serialization::Binary::BinaryWriter writer(nullptr);
    writer.Write<int16_t>(static_cast<int32_t>(tags.size()), "Count");
    for (const auto& [tag, bundle] : tags)
        bundle->ToBinary(writer);
    BundleCache::BundleMap againTags;
    BundleCache::BundleMap againUrls;
    if (!BundleCache::ParseBinaryIndex(writer.Bytes(), againTags, againUrls, error) ||
        againTags.size() != tags.size())
        std::abort();
    for (const auto& [tag, bundle] : tags)
    {
        auto found = againTags.find(tag);
        if (found == againTags.end() || found->second->Url != bundle->Url)
            std::abort();
    }
    return 0;
}
