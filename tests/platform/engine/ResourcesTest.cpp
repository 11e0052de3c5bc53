#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/engine/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::LogType;
using Engine::Resources;
namespace fs = std::filesystem;

namespace
{
class ResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(Root());
        Resources::SetRoot(Root());
    }

    fs::path Root() const { return _dir / "res"; }

    void Put(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream << content;
    }

    TestSupport::TempDir _dir;
};
}  // namespace

TEST_F(ResourcesTest, NameWithoutExtensionTriesExactThenTxtJsonBytes)
{
    Put(Root() / "a", "exact");
    Put(Root() / "a.txt", "txt");
    Put(Root() / "b.json", "json");
    Put(Root() / "b.bytes", "bytes");
    Put(Root() / "c.bytes", "bytes");
    Put(Root() / "d.txt", "txt");
    Put(Root() / "d.json", "json");
    Put(Root() / "sub/info.json", "{}");
    fs::create_directories(Root() / "e");  // a folder is not a resource
    Put(Root() / "e.txt", "file");

    EXPECT_EQ(Resources::LoadText("a"), "exact");
    EXPECT_EQ(Resources::LoadText("b"), "json");
    EXPECT_EQ(Resources::LoadText("c"), "bytes");
    EXPECT_EQ(Resources::LoadText("d"), "txt");
    EXPECT_EQ(Resources::LoadText("d.json"), "json");
    EXPECT_EQ(Resources::LoadText("sub/info"), "{}");
    EXPECT_EQ(Resources::LoadText("e"), "file");
    EXPECT_TRUE(Resources::Exists("sub/info"));
}

TEST_F(ResourcesTest, BytesAreExactTextDropsByteOrderMark)
{
    const std::string raw("\xEF\xBB\xBF{\"a\":\0\xFF}", 11);
    Put(Root() / "info.txt", raw);
    Put(Root() / "empty.bytes", "");

    const auto bytes = Resources::LoadBytes("info");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), raw);
    EXPECT_EQ(Resources::LoadText("info"), raw.substr(3));

    EXPECT_EQ(Resources::LoadText("empty"), "");
    EXPECT_EQ(Resources::LoadBytes("empty"), std::vector<uint8_t>{});
}

TEST_F(ResourcesTest, MissingResourceGivesNothingWithoutError)
{
    TestSupport::LogCapture capture;
    EXPECT_FALSE(Resources::LoadText("info"));
    EXPECT_FALSE(Resources::LoadBytes("nested/none"));
    EXPECT_FALSE(Resources::Exists("info"));
    EXPECT_FALSE(capture.HasErrors());
}

TEST_F(ResourcesTest, NamesLeavingTheFolderAreRefused)
{
    Put(_dir / "secret.txt", "secret");
    Put(_dir / "outside/data.txt", "outside");
    fs::create_directory_symlink(_dir / "outside", Root() / "linkdir");
    fs::create_symlink(_dir / "secret.txt", Root() / "linkfile.txt");
    const std::vector<std::string> names = {
        "../secret",
        "sub/../../secret",
        "..",
        (_dir / "secret").string(),
        "/etc/passwd",
        "linkdir/data",
        "linkfile",
        std::string("sec\0ret", 7),
        "",
    };
    for (const auto& name : names)
    {
        SCOPED_TRACE(name);
        TestSupport::LogCapture capture;
        EXPECT_FALSE(Resources::LoadText(name));
        EXPECT_FALSE(Resources::LoadBytes(name));
        EXPECT_FALSE(Resources::Exists(name));
        EXPECT_TRUE(capture.Contains(LogType::Error, "Resources"));
    }
}

TEST_F(ResourcesTest, LinksInsideTheFolderAreFollowed)
{
    Put(Root() / "real/data.json", "inside");
    fs::create_directory_symlink(Root() / "real", Root() / "alias");
    EXPECT_EQ(Resources::LoadText("alias/data"), "inside");
}

TEST_F(ResourcesTest, ResetClearsTheRoot)
{
    Put(Root() / "info.txt", "x");
    EXPECT_EQ(Resources::Root(), Root());
    StaticState::ResetAll();
    EXPECT_TRUE(Resources::Root().empty());
    TestSupport::LogCapture capture;
    EXPECT_FALSE(Resources::LoadText("info"));
    EXPECT_TRUE(capture.HasErrors());
}
