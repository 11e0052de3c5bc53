#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content/ContentTestBase.h"
#include "platform/io/ZipBundle.h"
#include "platform/io/ZipBundleWriter.h"
#include "support/TempDir.h"

using IO::ZipAssetKind;
using IO::ZipBundle;
using IO::ZipBundleWriter;

namespace
{
std::vector<uint8_t> Build(const ZipBundleWriter& writer)
{
    std::string error;
    auto bytes = writer.Build(&error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<uint8_t>());
}

// A stored (uncompressed) entry keeps its bytes as they are, so the test can find and change one.
std::vector<uint8_t> StoredBundle(const std::string& text)
{
    return Build(ZipBundleWriter().AddText("data.txt", text, true));
}

size_t Find(const std::vector<uint8_t>& bytes, const std::string& text)
{
    auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return it == bytes.end() ? std::string::npos : static_cast<size_t>(it - bytes.begin());
}

class ZipBundleTest : public ContentTests::ContentTest
{
protected:
    TestSupport::TempDir temp;
};

TEST_F(ZipBundleTest, ListsEachAssetByNameAndKindAndReadsIt)
{
    const auto bytes = Build(ZipBundleWriter()
                                 .AddText("files.bytes", "list")
                                 .AddText("ui/Main.PNG", "png")
                                 .Add("sounds/theme.ogg", {1, 2, 3}, false, "streaming")
                                 .AddText("panel.prefab", "{}")
                                 .AddText("blob.bin", "x")
                                 .AddText("folder.v2/noext", "y"));
    std::string error;
    auto bundle = ZipBundle::OpenMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;

    const std::vector<std::string> names = {"files.bytes",  "ui/Main.PNG", "sounds/theme.ogg",
                                            "panel.prefab", "blob.bin",    "folder.v2/noext"};
    EXPECT_EQ(bundle->GetAllAssetNames(), names);
    const std::vector<ZipAssetKind> kinds = {ZipAssetKind::Text,   ZipAssetKind::Texture,
                                             ZipAssetKind::Audio,  ZipAssetKind::Template,
                                             ZipAssetKind::Binary, ZipAssetKind::Binary};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(bundle->Assets()[i].Kind, kinds[i]) << names[i];
    EXPECT_TRUE(bundle->Assets()[2].Streaming);
    EXPECT_FALSE(bundle->Assets()[0].Streaming);

    auto text = bundle->LoadBytes("files.bytes");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "list");
    EXPECT_FALSE(bundle->LoadBytes("missing.txt"));

    bundle->Unload(true);
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(bundle->LoadBytes("files.bytes"));
}

TEST_F(ZipBundleTest, AsynchronousOpenCompletesOnTheNextFrame)
{
    const auto path = temp / "a.bundle";
    ContentTests::WriteBytes(path, Build(ZipBundleWriter().AddText("a.txt", "a")));
    auto fromFile = ZipBundle::LoadFromFileAsync(path);
    auto fromMemory = ZipBundle::LoadFromMemoryAsync(Build(ZipBundleWriter().AddText("b.txt", "b")));
    auto broken = ZipBundle::LoadFromMemoryAsync(ContentTests::Bytes("not a zip"));
    EXPECT_FALSE(fromFile->IsDone());

    driver.RunFrames(1);

    ASSERT_TRUE(fromFile->IsDone());
    ASSERT_TRUE(fromFile->Bundle());
    EXPECT_EQ(fromFile->Bundle()->GetAllAssetNames(), std::vector<std::string>{"a.txt"});
    ASSERT_TRUE(fromMemory->Bundle());
    EXPECT_EQ(fromMemory->Bundle()->GetAllAssetNames(), std::vector<std::string>{"b.txt"});
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Bundle());
    EXPECT_FALSE(broken->Error().empty());
}

TEST_F(ZipBundleTest, TruncatedArchiveIsRefused)
{
    const auto whole =
        Build(ZipBundleWriter().AddText("a.txt", std::string(5000, 'a')).AddText("b.txt", "b"));
    for (const size_t keep : {whole.size() - 1, whole.size() / 2, size_t{10}, size_t{0}})
    {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        std::string error;
        EXPECT_FALSE(ZipBundle::OpenMemory(cut, &error)) << keep;
        EXPECT_FALSE(ZipBundle::VerifyMemory(cut, error)) << keep;
        EXPECT_FALSE(error.empty());
        const auto path = temp / ("cut" + std::to_string(keep) + ".bundle");
        ContentTests::WriteBytes(path, cut);
        EXPECT_FALSE(ZipBundle::Verify(path, error)) << keep;
    }
}

TEST_F(ZipBundleTest, BadCrcFailsTheCheckAndTheRead)
{
    auto bytes = StoredBundle("the stored payload");
    std::string error;
    ASSERT_TRUE(ZipBundle::VerifyMemory(bytes, error)) << error;

    const size_t at = Find(bytes, "payload");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'P';

    EXPECT_FALSE(ZipBundle::VerifyMemory(bytes, error));
    EXPECT_NE(error.find("CRC"), std::string::npos) << error;
    const auto path = temp / "crc.bundle";
    ContentTests::WriteBytes(path, bytes);
    EXPECT_FALSE(ZipBundle::Verify(path, error));

    // The archive itself opens; reading the damaged entry fails.
    auto bundle = ZipBundle::OpenMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_FALSE(bundle->LoadBytes("data.txt", &error));
    EXPECT_NE(error.find("CRC"), std::string::npos) << error;
}

TEST_F(ZipBundleTest, EntryOverTheSizeCapIsRefusedBeforeItIsRead)
{
    ZipBundle::SetMaxEntrySize(1000);
    const auto bytes =
        Build(ZipBundleWriter().AddText("small.txt", "s").AddText("big.txt", std::string(1001, 'b')));
    std::string error;
    auto bundle = ZipBundle::OpenMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;

    EXPECT_TRUE(bundle->LoadBytes("small.txt"));
    EXPECT_FALSE(bundle->LoadBytes("big.txt", &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
    EXPECT_FALSE(ZipBundle::VerifyMemory(bytes, error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;

    ZipBundle::SetMaxEntrySize(1001);
    EXPECT_TRUE(bundle->LoadBytes("big.txt"));
}

// The stated size decides, not what the entry holds: a header claiming 3 GiB is refused without
// an allocation of that size.
TEST_F(ZipBundleTest, StatedSizeOverTheCapIsRefusedWithoutAllocating)
{
    auto bytes = StoredBundle("tiny");
    // The uncompressed size field of the local header (offset 22) and of the central one (24).
    for (const auto& [signature, offset] :
         {std::pair<std::string, size_t>{"PK\x03\x04", 22}, std::pair<std::string, size_t>{"PK\x01\x02", 24}})
    {
        const size_t at = Find(bytes, signature);
        ASSERT_NE(at, std::string::npos);
        const uint32_t claimed = 0xC0000000u;
        std::memcpy(&bytes[at + offset], &claimed, sizeof claimed);
    }
    std::string error;
    auto bundle = ZipBundle::OpenMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->Assets().front().Size, 0xC0000000u);
    EXPECT_FALSE(bundle->LoadBytes("data.txt", &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
}
}  // namespace
