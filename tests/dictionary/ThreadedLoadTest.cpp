#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dictionary/core/BinaryEntryWriter.h"
#include "dictionary/core/Dictionary.h"
#include "dictionary/records/ResourceEffect.h"
#include "dictionary/serialization/BinarySerializingContext.h"

namespace
{
using namespace DictionaryInfo;

constexpr int EffectCount = 600;

// Effects whose hashes are known: resource effects of bonus i % 50 on resource i % 5 + 1.
std::string EffectsJson()
{
    std::string text = R"({"version": 1, "commons": [{"key": 1, "v": 2}], "ef": [)";
    for (int i = 1; i <= EffectCount; ++i)
    {
        text += (i > 1 ? "," : "");
        text += R"({"t": 2, "_id": )" + std::to_string(i) + R"(, "bonusType": )" + std::to_string(i % 50) +
                R"(, "r": )" + std::to_string(i % 5 + 1) + "}";
    }
    return text + "]}";
}

int32_t ExpectedHash(int id)
{
    uint32_t hash = 3;
    for (uint32_t value : {2u, static_cast<uint32_t>(id % 50), static_cast<uint32_t>(id % 5 + 1)})
        hash = hash * 37u + value;
    return static_cast<int32_t>(hash);
}

void ExpectEffects(const Dictionary& root)
{
    ASSERT_EQ(root.Effects().Count(), EffectCount);
    for (const auto& [id, effect] : root.Effects())
        ASSERT_EQ(effect->EffectHash, ExpectedHash(id)) << id;
}

// A binary and a JSON load at once, each on its own pooled loading groups: what one load reads
// never reaches the other.
TEST(ThreadedLoadTest, ABinaryAndAJsonLoadAtOnce)
{
    std::string source = EffectsJson();
    Dictionary seed;
    seed.ParseJson(source);
    Serialization::BinarySerializingContext context;
    BinaryEntryWriter writer(context);
    writer.SetVersion(seed.Version());
    for (IDictionaryEntry* entry : seed.GetEntries())
        entry->Write(writer);
    const auto file = writer.GetAllBytes();

    for (int round = 0; round < 3; ++round)
    {
        Dictionary fromBinary;
        Dictionary fromJson;
        auto bytes = file;
        auto text = EffectsJson();
        std::atomic<int> ready{0};
        const auto start = [&]
        {
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
        };
        std::thread binary(
            [&]
            {
                start();
                fromBinary.ParseBinary(bytes);
            });
        std::thread json(
            [&]
            {
                start();
                fromJson.ParseJson(text);
            });
        binary.join();
        json.join();
        ExpectEffects(fromBinary);
        ExpectEffects(fromJson);
        EXPECT_EQ(fromBinary.Commons().Count(), 1);
    }
}
}  // namespace
