/*
 * Covers StorageHelper's delayed file writing under the persistent data folder. WriteFile checks
 * the name, creates sub-folders and queues the text; a writer driven by frames later puts it on
 * disk, newest name first and with a pause after each file. ReadFile prefers queued text, whereas
 * FileExists looks only at the disk. Pausing or quitting the application empties the queue at
 * once. The remaining tests cover failed writes, refused names and ClearCache.
 */
#include "app/StorageHelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/PreferenceStore.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace
{
// Reads the bytes straight from disk, past StorageHelper and its queue. The "<missing>" marker
// keeps an absent file distinct from an empty one.
std::string Disk(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StorageHelperTest : public ::testing::Test
{
protected:
    fs::path Data(const std::string& name) const { return driver.DataPath() / name; }
    // Runs until the writer has nothing left (each written file pauses it 0.5 s).
    void Drain()
    {
        // A fatal assertion in a helper leaves only the helper, so after a failed Drain the
        // calling test still runs on to its own checks.
        ASSERT_TRUE(driver.RunUntil([] { return StorageHelper::PendingCount() == 0; }, 2000));
    }

    TestSupport::FrameDriver driver;
    TestSupport::LogCapture log;
};

TEST_F(StorageHelperTest, ReadsSeeAWriteBeforeItReachesTheDisk)
{
    ASSERT_TRUE(StorageHelper::WriteFile("profile", "caf\xC3\xA9"));
    EXPECT_EQ(StorageHelper::ReadFile("profile"), "caf\xC3\xA9");
    EXPECT_FALSE(StorageHelper::FileExists("profile"));
    driver.RunFrames(2);
    // Two frames are not enough; the third one writes the file. Until then the text exists only in
    // the queue.
    EXPECT_FALSE(StorageHelper::FileExists("profile"));
    driver.RunFrames(1);
    EXPECT_TRUE(StorageHelper::FileExists("profile"));
    // Exactly the UTF-8 text: no byte-order mark, nothing after it; no temporary file left.
    EXPECT_EQ(Disk(Data("profile")), "caf\xC3\xA9");
    // Exactly one directory entry shows that the temporary file was renamed, not copied and left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(driver.DataPath()), fs::directory_iterator()), 1);
    EXPECT_FALSE(StorageHelper::ReadFile("missing").has_value());
}

TEST_F(StorageHelperTest, RepeatedWritesOfOneNameBecomeOneFileWithTheLastText)
{
    StorageHelper::WriteFile("a", "1");
    StorageHelper::WriteFile("a", "2");
    StorageHelper::WriteFile("a", "3");
    // The queue holds one entry per name, and a later write replaces the text of the earlier one.
    EXPECT_EQ(StorageHelper::PendingCount(), 1u);
    driver.RunFrames(4);
    EXPECT_EQ(Disk(Data("a")), "3");
    EXPECT_EQ(StorageHelper::PendingCount(), 0u);
}

TEST_F(StorageHelperTest, NewestNameIsWrittenFirstAtAboutTwoFilesASecond)
{
    StorageHelper::WriteFile("A", "a");
    StorageHelper::WriteFile("B", "b");
    StorageHelper::WriteFile("C", "c");
    driver.RunFrames(4);
    EXPECT_TRUE(fs::exists(Data("C")));
    EXPECT_FALSE(fs::exists(Data("B")));
    // C was written first, and the writer then waits 0.5 s. After that wait B is next, and A, the
    // oldest, comes last.
    driver.RunFor(0.5);
    driver.RunFrames(2);
    EXPECT_TRUE(fs::exists(Data("B")));
    EXPECT_FALSE(fs::exists(Data("A")));
    Drain();
    EXPECT_EQ(Disk(Data("A")), "a");
}

TEST_F(StorageHelperTest, SubFoldersAreCreatedWithinTheCall)
{
    ASSERT_TRUE(StorageHelper::WriteFile("one/two/file", "x"));
    EXPECT_TRUE(fs::is_directory(Data("one")));
    EXPECT_TRUE(fs::is_directory(Data("one/two")));
    EXPECT_FALSE(fs::exists(Data("one/two/file")));
    // A backslash separates folders just like a slash, so this ends up as "three" inside "one".
    ASSERT_TRUE(StorageHelper::WriteFile("one\\three", "y"));
    Drain();
    EXPECT_EQ(Disk(Data("one/two/file")), "x");
    EXPECT_EQ(Disk(Data("one/three")), "y");
}

TEST_F(StorageHelperTest, ADeleteBeforeTheWriterRunsWithdrawsOnlyThatFile)
{
    StorageHelper::WriteFile("early", "e");
    StorageHelper::WriteFile("late", "l");
    // Removes the queued text too; otherwise the writer would bring the file back after the
    // delete.
    StorageHelper::DeleteFile("late");
    EXPECT_FALSE(StorageHelper::ReadFile("late").has_value());
    Drain();
    EXPECT_FALSE(fs::exists(Data("late")));
    EXPECT_EQ(Disk(Data("early")), "e");
}

TEST_F(StorageHelperTest, AWriteStoppedBeforeTheRenameLeavesTheOldFileAndIsRetried)
{
    StorageHelper::WriteFile("profile", "old");
    // The old text has to be on disk first, or there would be no earlier file for the failed write
    // to preserve.
    Drain();
    StorageHelper::SetFailBeforeRenameForTests(true);
    StorageHelper::WriteFile("profile", "new");
    driver.RunFor(5);
    // The new text goes to a temporary file first, so stopping before the rename leaves the old
    // file whole. The entry stays queued, which is why ReadFile still returns "new".
    EXPECT_EQ(Disk(Data("profile")), "old");
    EXPECT_EQ(StorageHelper::ReadFile("profile"), "new");
    EXPECT_EQ(StorageHelper::PendingCount(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "cannot write"));

    StorageHelper::SetFailBeforeRenameForTests(false);
    // Long enough for the next retry to come round; the queued text is then written without
    // another WriteFile call.
    driver.RunFor(2.5);
    EXPECT_EQ(Disk(Data("profile")), "new");
    EXPECT_EQ(StorageHelper::PendingCount(), 0u);
}

TEST_F(StorageHelperTest, PendingFilesAreWrittenOnPauseAndOnQuit)
{
    StorageHelper::WriteFile("paused", "p");
    driver.Pause(true);
    // No frame has run since WriteFile, so the pause itself must have written the file.
    EXPECT_EQ(Disk(Data("paused")), "p");
    driver.Pause(false);
    StorageHelper::WriteFile("quit", "q");
    driver.Quit();
    EXPECT_EQ(Disk(Data("quit")), "q");
    EXPECT_EQ(StorageHelper::PendingCount(), 0u);
}

TEST_F(StorageHelperTest, NamesThatLeaveTheDataFolderAreRefused)
{
    // Lies beside the data folder, where "../" would reach it. The process id in the name keeps
    // test processes running in parallel apart.
    const fs::path victim = driver.DataPath().parent_path() / ("victim-" + std::to_string(::getpid()));
    std::ofstream(victim) << "keep";
    const std::string escape = "../" + victim.filename().string();
    // Covers empty, parent, absolute, dot and empty-segment names, plus a backslash form. The last
    // one needs its explicit length, because a plain literal would end at the embedded zero byte.
    const std::string names[] = {"",
                                 "..",
                                 escape,
                                 "a/../../" + victim.filename().string(),
                                 "/etc/passwd",
                                 victim.string(),
                                 "a//b",
                                 "a/",
                                 ".",
                                 "./x",
                                 "..\\" + victim.filename().string(),
                                 std::string("a\0b", 3)};
    for (const auto& name : names)
    {
        // Cleared for each name, so the message found below belongs to this name and not to an
        // earlier one.
        log.Clear();
        EXPECT_FALSE(StorageHelper::WriteFile(name, "evil")) << name;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused file name")) << name;
        EXPECT_FALSE(StorageHelper::ReadFile(name).has_value()) << name;
        EXPECT_FALSE(StorageHelper::FileExists(name)) << name;
        // DeleteFile is given no result to check here; its refusal shows in the victim's text
        // after the loop.
        StorageHelper::DeleteFile(name);
    }
    Drain();
    EXPECT_EQ(Disk(victim), "keep");
    // Refused names must not leave folders behind either, such as "a" from "a/../../".
    EXPECT_TRUE(fs::is_empty(driver.DataPath()));
    fs::remove(victim);
}

TEST_F(StorageHelperTest, ClearCacheKeepsOnlyTheEditorUserId)
{
    // The preference file sits inside the folder being cleared, so the kept id has to be written
    // again after the wipe.
    Engine::PreferenceStore::OpenFile(Data("prefs.json"));
    Engine::PreferenceStore::SetString("EditorUserId", "42");
    Engine::PreferenceStore::SetString("Lang", "de");
    Engine::PreferenceStore::Save();
    StorageHelper::WriteFile("sub/file", "x");
    StorageHelper::WriteFile("top", "y");
    Drain();

    StorageHelper::ClearCache();
    EXPECT_TRUE(fs::is_directory(driver.DataPath()));
    EXPECT_FALSE(fs::exists(Data("sub")));
    EXPECT_FALSE(fs::exists(Data("top")));
    EXPECT_EQ(Engine::PreferenceStore::GetString("EditorUserId"), "42");
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("Lang"));

    // And so it is on disk.
    Engine::PreferenceStore::Close();
    // Reopening reads the file afresh, so these checks see what was saved and not what was left in
    // memory.
    Engine::PreferenceStore::OpenFile(Data("prefs.json"));
    EXPECT_EQ(Engine::PreferenceStore::GetString("EditorUserId"), "42");
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("Lang"));
}

TEST(StorageHelperWithoutDataFolder, ClearCacheDeletesNothing)
{
    TestSupport::FrameDriver driver;
    TestSupport::LogCapture log;
    TestSupport::TempDir work;
    std::ofstream(work / "marker") << "m";
    const fs::path previous = fs::current_path();
    // Without a data folder, a relative path would resolve against the working directory. The test
    // moves into a scratch folder with a marker file, which would vanish if ClearCache deleted
    // there.
    fs::current_path(work.Path());
    Engine::Application::SetPersistentDataPath("");
    StorageHelper::ClearCache();
    // The working directory belongs to the whole process, so it is put back before the checks and
    // later tests are not affected.
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(work / "marker"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ClearCache refused"));
    EXPECT_FALSE(StorageHelper::WriteFile("x", "y"));
}
}  // namespace
