#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/engine/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::LogType;
using Engine::PreferenceStore;
namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream stream(path, std::ios::binary);
    stream << text;
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class PreferenceStoreTest : public testing::Test
{
protected:
    fs::path File() const { return _dir / "prefs.json"; }
    fs::path TempFile() const { return _dir / "prefs.json.tmp"; }

    // A new process: everything in memory is gone, nothing is saved on the way out.
    void Restart()
    {
        StaticState::ResetAll();
        ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    }

    TestSupport::TempDir _dir;
};
}  // namespace

TEST_F(PreferenceStoreTest, StartsAsEmptyMemoryStore)
{
    EXPECT_TRUE(PreferenceStore::FilePath().empty());
    EXPECT_FALSE(PreferenceStore::HasKey("ServerUserId"));
    PreferenceStore::SetInt("ServerUserId", 7);
    EXPECT_TRUE(PreferenceStore::Save());
    EXPECT_EQ(PreferenceStore::GetInt("ServerUserId"), 7);
    EXPECT_TRUE(fs::is_empty(_dir.Path()));
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopen)
{
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    EXPECT_FALSE(fs::exists(File()));  // a missing file is an empty store
    PreferenceStore::SetInt("Norveks.CityWater", 1);
    PreferenceStore::SetInt("lastUserIdToResetKeys", -2147483647 - 1);
    PreferenceStore::SetFloat("volume", 0.75f);
    PreferenceStore::SetString("EditorUserId", "abc");
    ASSERT_TRUE(PreferenceStore::Save());

    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("Norveks.CityWater"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("lastUserIdToResetKeys"), -2147483647 - 1);
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PreferenceStore::GetString("EditorUserId"), "abc");
}

TEST_F(PreferenceStoreTest, UnsavedChangesAreNotOnDisk)
{
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    PreferenceStore::SetInt("a", 1);
    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
}

TEST_F(PreferenceStoreTest, CloseAndReplacingTheFileSave)
{
    const auto other = _dir / "other.json";
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    PreferenceStore::SetInt("first", 1);
    ASSERT_TRUE(PreferenceStore::OpenFile(other));  // saves prefs.json on the way
    EXPECT_FALSE(PreferenceStore::HasKey("first"));
    PreferenceStore::SetInt("second", 2);
    PreferenceStore::Close();
    EXPECT_TRUE(PreferenceStore::FilePath().empty());
    EXPECT_FALSE(PreferenceStore::HasKey("second"));

    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("first"), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("second"));
    ASSERT_TRUE(PreferenceStore::OpenFile(other));
    EXPECT_EQ(PreferenceStore::GetInt("second"), 2);
}

TEST_F(PreferenceStoreTest, ReadOfAnotherTypeGivesDefault)
{
    PreferenceStore::SetInt("k", 5);
    EXPECT_EQ(PreferenceStore::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PreferenceStore::GetString("k", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetInt("k", 9), 5);

    PreferenceStore::SetString("k", "text");  // replaces the int
    EXPECT_EQ(PreferenceStore::GetInt("k", 9), 9);
    EXPECT_EQ(PreferenceStore::GetString("k"), "text");

    PreferenceStore::SetFloat("k", 2.f);
    EXPECT_EQ(PreferenceStore::GetInt("k", 9), 9);
    EXPECT_EQ(PreferenceStore::GetString("k", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetFloat("k"), 2.f);

    EXPECT_EQ(PreferenceStore::GetInt("absent"), 0);
    EXPECT_EQ(PreferenceStore::GetFloat("absent"), 0.f);
    EXPECT_EQ(PreferenceStore::GetString("absent"), "");
    EXPECT_FALSE(PreferenceStore::HasKey("absent"));  // a read does not create the key
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllReachTheFile)
{
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::SetString("EditorUserId", "me");
    PreferenceStore::DeleteKey("a");
    PreferenceStore::DeleteKey("never-set");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    ASSERT_TRUE(PreferenceStore::Save());

    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);

    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    PreferenceStore::SetString("EditorUserId", "me");
    ASSERT_TRUE(PreferenceStore::Save());

    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    EXPECT_EQ(PreferenceStore::GetString("EditorUserId"), "me");
}

TEST_F(PreferenceStoreTest, WriteStoppedBeforeRenameKeepsTheOldFile)
{
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    PreferenceStore::SetInt("gold", 100);
    PreferenceStore::SetString("name", "old");
    ASSERT_TRUE(PreferenceStore::Save());
    const auto before = ReadFile(File());

    PreferenceStore::SetInt("gold", 200);
    PreferenceStore::DeleteKey("name");
    PreferenceStore::SetFailBeforeRenameForTests(true);
    {
        TestSupport::LogCapture capture;
        EXPECT_FALSE(PreferenceStore::Save());
        EXPECT_TRUE(capture.HasErrors());
    }
    EXPECT_TRUE(fs::exists(TempFile()));
    EXPECT_EQ(ReadFile(File()), before);

    StaticState::ResetAll();  // the crash
    TestSupport::LogCapture capture;
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    EXPECT_EQ(PreferenceStore::GetInt("gold"), 100);
    EXPECT_EQ(PreferenceStore::GetString("name"), "old");
    EXPECT_FALSE(fs::exists(TempFile()));  // the half-done write is dropped
    EXPECT_FALSE(capture.HasErrors());
}

TEST_F(PreferenceStoreTest, FailedSaveIsRetriedByTheNextSave)
{
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    PreferenceStore::SetInt("gold", 1);
    PreferenceStore::SetFailBeforeRenameForTests(true);
    {
        TestSupport::LogCapture capture;
        EXPECT_FALSE(PreferenceStore::Save());
    }
    PreferenceStore::SetFailBeforeRenameForTests(false);
    EXPECT_TRUE(PreferenceStore::Save());  // nothing changed since, but the file is behind
    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("gold"), 1);
}

TEST_F(PreferenceStoreTest, SaveIntoMissingFolderFailsAndKeepsValues)
{
    const auto file = _dir / "missing" / "prefs.json";
    ASSERT_TRUE(PreferenceStore::OpenFile(file));
    PreferenceStore::SetInt("gold", 1);
    TestSupport::LogCapture capture;
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_TRUE(capture.Contains(LogType::Error, "prefs.json.tmp"));
    EXPECT_EQ(PreferenceStore::GetInt("gold"), 1);
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndLogged)
{
    const std::vector<std::string> corrupt = {
        "",
        "{\"a\": {\"t\": \"int\", \"v\": 1}",  // cut short
        "{\"a\": {\"t\": \"int\", \"v\": 1.5}}",
        "{\"a\": {\"t\": \"int\", \"v\": 2147483648}}",
        "{\"a\": {\"t\": \"string\", \"v\": 3}}",
        "{\"a\": {\"t\": \"bool\", \"v\": 1}}",
        "{\"a\": {\"v\": 1}}",
        "{\"a\": {\"t\": \"string\", \"v\": \"x\ny\"}}",  // raw control character
        "{\"a\": {\"t\": \"string\", \"v\": \"\\q\"}}",
        "{\"a\": {\"t\": \"float\", \"v\": 1e99}}",
        "{\"a\": {\"t\": \"int\", \"v\": 01}}",
        "{} trailing",
        "[1, 2]",
        std::string("{\"a\"\0: 1}", 9),
    };
    for (const auto& text : corrupt)
    {
        SCOPED_TRACE(text);
        StaticState::ResetAll();
        fs::remove(_dir / "prefs.json.corrupt");
        WriteFile(File(), text);

        TestSupport::LogCapture capture;
        EXPECT_FALSE(PreferenceStore::OpenFile(File()));
        EXPECT_TRUE(capture.Contains(LogType::Error, "prefs.json"));
        EXPECT_FALSE(PreferenceStore::HasKey("a"));
        EXPECT_FALSE(fs::exists(File()));
        ASSERT_TRUE(fs::exists(_dir / "prefs.json.corrupt"));
        EXPECT_EQ(ReadFile(_dir / "prefs.json.corrupt"), text);

        // The store works on: a new save starts a new file and leaves the kept copy alone.
        PreferenceStore::SetInt("b", 2);
        ASSERT_TRUE(PreferenceStore::Save());
        EXPECT_EQ(ReadFile(_dir / "prefs.json.corrupt"), text);
        Restart();
        EXPECT_EQ(PreferenceStore::GetInt("b"), 2);
    }
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsKeptAndNotWrittenOver)
{
    // A directory where the file should be: it opens but every read fails, as a failing disk
    // or a permission problem would (permissions alone do not stop a test run as root).
    fs::create_directory(File());
    WriteFile(File() / "keep", "settings");

    TestSupport::LogCapture capture;
    EXPECT_FALSE(PreferenceStore::OpenFile(File()));
    EXPECT_TRUE(capture.Contains(LogType::Error, "prefs.json"));
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_FALSE(fs::exists(_dir / "prefs.json.corrupt"));
    EXPECT_EQ(PreferenceStore::GetInt("a", 7), 7);

    // Defaults in use; the unreadable file is not replaced while it stays unreadable.
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::SetInt("c", 3);
    PreferenceStore::DeleteKey("c");
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_EQ(ReadFile(File() / "keep"), "settings");
    EXPECT_FALSE(fs::exists(_dir / "prefs.json.corrupt"));

    // Once it reads, the file's values come back under the ones set meanwhile.
    fs::remove_all(File());
    WriteFile(File(),
              "{\"a\": {\"t\": \"int\", \"v\": 1}, \"b\": {\"t\": \"int\", \"v\": 5}, "
              "\"c\": {\"t\": \"int\", \"v\": 9}}");
    EXPECT_TRUE(PreferenceStore::Save());
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("c"));
    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("c"));
}

TEST_F(PreferenceStoreTest, ReadsHandWrittenFileWithAnyMemberOrderAndEscapes)
{
    WriteFile(File(),
              "\xEF\xBB\xBF { \"i\" : { \"v\" : -3 , \"t\" : \"int\" } ,\n"
              "\"f\": {\"t\": \"float\", \"v\": 2.5E-1},\n"
              "\"s\": {\"t\": \"string\", \"v\": \"\\u00e9\\ud83d\\ude00\\/\\b\\f\"},\n"
              "\"lone\": {\"t\": \"string\", \"v\": \"\\ud800x\"},\n"
              "\"i\": {\"t\": \"int\", \"v\": 4} }");
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    EXPECT_EQ(PreferenceStore::GetInt("i"), 4);  // the later duplicate wins
    EXPECT_EQ(PreferenceStore::GetFloat("f"), 0.25f);
    EXPECT_EQ(PreferenceStore::GetString("s"), "\xC3\xA9\xF0\x9F\x98\x80/\b\f");
    EXPECT_EQ(PreferenceStore::GetString("lone"), "\xEF\xBF\xBDx");
}

TEST_F(PreferenceStoreTest, OddKeysAndValuesRoundTrip)
{
    const std::vector<std::string> texts = {
        "",
        "\"quoted\"",
        "back\\slash\\",
        "line\nbreak\r\ttab",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
        "\"}, \"x\": {\"t\": \"int\", \"v\": 1}, \"",
        "\\u0041",
    };
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        PreferenceStore::SetString(texts[i], texts[i]);
        PreferenceStore::SetInt("int." + texts[i], static_cast<int32_t>(i));
    }
    ASSERT_TRUE(PreferenceStore::Save());
    for (unsigned char c : ReadFile(File()))
        EXPECT_TRUE(c >= 0x20 || c == '\n') << "raw control character " << int(c);

    Restart();
    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(PreferenceStore::GetString(texts[i], "missing"), texts[i]);
        EXPECT_EQ(PreferenceStore::GetInt("int." + texts[i], -1), static_cast<int32_t>(i));
    }
    EXPECT_FALSE(PreferenceStore::HasKey("x"));
}

TEST_F(PreferenceStoreTest, FloatsRoundTripExactly)
{
    const std::vector<float> values = {
        0.1f,
        1.f / 3.f,
        -0.f,
        16777217.f,
        3.4028235e38f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(1.f, 2.f),
        -123456.789f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    ASSERT_TRUE(PreferenceStore::OpenFile(File()));
    for (size_t i = 0; i < values.size(); ++i)
        PreferenceStore::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(PreferenceStore::Save());

    Restart();
    for (size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(values[i]);
        const float read = PreferenceStore::GetFloat("f" + std::to_string(i), 42.f);
        if (std::isnan(values[i]))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(Bits(read), Bits(values[i]));
    }
}
