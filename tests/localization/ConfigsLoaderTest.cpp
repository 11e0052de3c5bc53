#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ConfigsLoader.h"
#include "platform/engine/Resources.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace
{
class ConfigsLoaderTest : public ::testing::Test
{
protected:
    ConfigsLoaderTest() { Engine::Resources::SetRoot(std::string(NORVEKS_FIXTURES) + "/resources"); }

    std::filesystem::path Content() const { return driver.DataPath() / "content"; }

    TestSupport::FrameDriver driver;
    TestSupport::LogCapture log;
};

TEST_F(ConfigsLoaderTest, ReadsTheDataFolderThenThePackagedContent)
{
    auto packaged = ConfigsLoader::ReadContent("localization/ru.bundle");
    ASSERT_NE(packaged, nullptr);
    EXPECT_NE(packaged->find("Закрыть"), std::string::npos);

    std::filesystem::create_directories(Content() / "localization");
    std::ofstream(Content() / "localization" / "ru") << "{}";
    EXPECT_EQ(*ConfigsLoader::ReadContent("localization/ru.bundle"), "{}");
    EXPECT_EQ(ConfigsLoader::ReadContent("localization/xx.bundle"), nullptr);
    // The start-up texts beside the packaged content are no content.
    EXPECT_EQ(ConfigsLoader::ReadContent("../localization/en.bundle"), nullptr);
}

TEST_F(ConfigsLoaderTest, PathsLeadingOutOfTheContentAreRefused)
{
    std::filesystem::create_directories(Content());
    std::ofstream(driver.DataPath() / "secret") << "{\"id1\": \"secret\"}";
    std::filesystem::create_symlink(driver.DataPath() / "secret", Content() / "link");
    for (const char* path : {"../secret.bundle", "/etc/hostname", "a/../../secret", "link.bundle"})
    {
        log.Clear();
        EXPECT_EQ(ConfigsLoader::ReadContent(path), nullptr) << path;
        EXPECT_TRUE(log.HasErrors()) << path;
    }
}

TEST_F(ConfigsLoaderTest, AnswersOnTheNextFrame)
{
    std::optional<std::string> answer;
    bool answered = false;
    LoadWaiter<std::string> waiter;
    waiter.Callback = [&](std::shared_ptr<std::string> text)
    {
        answered = true;
        if (text)
            answer = *text;
    };
    ConfigsLoader::Instance().Load(std::move(waiter), "localization/pt.bundle", false);
    EXPECT_FALSE(answered);
    driver.RunFrames(1);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(answer.has_value());
    EXPECT_NE(answer->find("Fechar"), std::string::npos);
}
}  // namespace
