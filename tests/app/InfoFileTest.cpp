/*
 * Checks what InfoFile takes from an info.json resource and what it passes on to the Parameters
 * component. Each test that needs content writes the file into a temporary resource root first and
 * then creates or fetches an InfoFile, because the reading happens at that point. The cases cover
 * a filled-in file, unreplaced placeholders, and content that ends the reading early.
 */
#include "app/InfoFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

namespace
{
class InfoFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Resources::SetRoot(resources.Path());
        auto* root = Engine::SceneObject::Create("Core");
        params = root->AddComponent<Parameters>();
        // The start value that a usable file replaces and a placeholder leaves in place.
        params->VersionValue = "1.2.3";
        root->AddComponent<Core>();
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it; earlier content is overwritten.
    void Info(const std::string& text) { std::ofstream(resources / "info.json") << text; }

    TestSupport::FrameDriver driver;
    TestSupport::TempDir resources;
    Parameters* params = nullptr;
};

TEST_F(InfoFileTest, AFilledInBuildReplacesTheStartParameters)
{
    Info(R"({"clientVersion":"2.5.7","downloadSize":3670016,"showDownloadSizeWarning":true,)"
         R"("textureCompression":"ASTC"})");
    // The shared instance reads on first use and keeps its values. The other tests build their own
    // InfoFile to get a fresh reading.
    const InfoFile& info = InfoFile::Instance();
    EXPECT_EQ(info.ClientVersionString, "2.5.7");
    EXPECT_EQ(params->VersionValue, "2.5.7");
    ASSERT_TRUE(info.ClientVersion.has_value());
    EXPECT_EQ(info.ClientVersion->Build, 7);
    EXPECT_EQ(params->Version, info.ClientVersion);
    EXPECT_EQ(info.DownloadSize, 3670016u);
    // 3670016 bytes are exactly 3.5 MB, and the half goes to the even 4.
    EXPECT_EQ(info.DownloadSizeInMb(), 4u);
    EXPECT_TRUE(info.ShowDownloadSizeWarning);
    EXPECT_EQ(params->TextureCompression, "astc");

    // Read once: a changed resource is not read again.
    Info(R"({"clientVersion":"9.9.9"})");
    EXPECT_EQ(&InfoFile::Instance(), &info);
    EXPECT_EQ(InfoFile::Instance().ClientVersionString, "2.5.7");
}

TEST_F(InfoFileTest, PlaceholdersKeepTheStartParameters)
{
    Info(R"({"clientVersion":"CLIENT_VERSION","textureCompression":"TEXTURE_COMPRESSION"})");
    InfoFile info;
    EXPECT_EQ(info.ClientVersionString, "1.2.3");
    EXPECT_EQ(params->VersionValue, "1.2.3");
    EXPECT_EQ(info.ClientVersion, Version::Parse("1.2.3"));
    // The key is absent from a file that was read to the end, which gives false; a reading that
    // stops early leaves the initial true.
    EXPECT_FALSE(info.ShowDownloadSizeWarning);
    EXPECT_EQ(params->TextureCompression, "atc");
}

TEST_F(InfoFileTest, AVersionThatIsNoVersionStopsTheReading)
{
    Info(R"({"clientVersion":"one.two","downloadSize":5,"showDownloadSizeWarning":false})");
    InfoFile info;
    EXPECT_FALSE(info.ClientVersion.has_value());
    // The version is handled first, so its failure leaves the size at 0 instead of 5 and the
    // warning at true instead of false.
    EXPECT_EQ(info.DownloadSize, 0u);
    EXPECT_TRUE(info.ShowDownloadSizeWarning);

    for (const char* text : {"", "{broken", "[1,2]"})
    {
        Info(text);
        InfoFile other;
        // Without a JSON object not even the start version is taken over: the string stays empty
        // and not "1.2.3".
        EXPECT_TRUE(other.ClientVersionString.empty()) << text;
        EXPECT_TRUE(other.ShowDownloadSizeWarning);
    }
}

TEST_F(InfoFileTest, DownloadSizeRoundsHalvesToEven)
{
    // Exact halves show the rule: 2.5 MB gives 2, while 1.5 MB also gives 2. The largest 32-bit
    // size is one byte short of 4096 MB and must round up without overflowing.
    const struct
    {
        uint32_t bytes;
        uint32_t mb;
    } cases[] = {{3670016, 4}, {2621440, 2}, {1572864, 2}, {0, 0}, {1048575, 1}, {4294967295u, 4096}};
    for (const auto& c : cases)
    {
        InfoFile info;
        info.DownloadSize = c.bytes;
        EXPECT_EQ(info.DownloadSizeInMb(), c.mb) << c.bytes;
    }
}
}  // namespace
