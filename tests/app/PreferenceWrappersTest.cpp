/*
 * Exercises two families of typed key wrappers that share one shape: a key, a default, Value,
 * SetValue and HasValue. The PlayerPrefs wrappers go through Engine::PreferenceStore and reach its
 * file, while the SessionPrefs ones use a separate store that DeleteAll empties.
 */
#include <gtest/gtest.h>

#include "app/PlayerPrefsFloat.h"
#include "app/PlayerPrefsInt.h"
#include "app/PlayerPrefsString.h"
#include "app/SessionPrefs.h"
#include "app/SessionPrefsBool.h"
#include "app/SessionPrefsFloat.h"
#include "app/SessionPrefsInt.h"
#include "app/SessionPrefsString.h"
#include "platform/engine/PreferenceStore.h"
#include "support/TempDir.h"

namespace
{
TEST(PlayerPrefs, DefaultsReadWithoutCreatingTheKey)
{
    PlayerPrefsInt index("PreloaderIndexFlagName", 0);
    PlayerPrefsInt hide("Norveks.AutomaticPanelHide", 1);
    EXPECT_EQ(hide.Value(), 1);
    EXPECT_EQ(index.Value(), 0);
    EXPECT_FALSE(hide.HasValue());
    // Reading gave the default without storing it, so HasKey can still tell a chosen value from an
    // untouched one.
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("Norveks.AutomaticPanelHide"));
    hide.SetValue(0);
    EXPECT_TRUE(hide.HasValue());
    EXPECT_EQ(hide.Value(), 0);
}

TEST(PlayerPrefs, WritesAreSavedAndSurviveAReopen)
{
    TestSupport::TempDir dir;
    const auto file = dir / "prefs.json";
    Engine::PreferenceStore::OpenFile(file);
    PlayerPrefsString quest("ElderQuestArrow.AutomaticPanelHide", "");
    PlayerPrefsFloat scale("scale", 1.5f);
    PlayerPrefsInt tab("season.storeType", 0);
    quest.SetValue("q7");
    // Saved within the write: the file already has it.
    ASSERT_TRUE(std::filesystem::exists(file));
    scale.SetValue(0.25f);
    tab.SetValue(3);

    Engine::PreferenceStore::Close();
    // With the store closed the wrapper answers its default again: it looks the key up on each
    // read and keeps no copy of what was set. That is why the same three objects see the saved
    // values after the reopen.
    EXPECT_EQ(quest.Value(), "");
    Engine::PreferenceStore::OpenFile(file);
    EXPECT_EQ(quest.Value(), "q7");
    // Exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(scale.Value(), 0.25f);
    EXPECT_EQ(tab.Value(), 3);
    Engine::PreferenceStore::Close();
}

TEST(SessionPrefs, KeysHoldOneValueOfOneType)
{
    EXPECT_FALSE(SessionPrefs::GetBool("b", false));
    SessionPrefs::SetBool("b", true);
    EXPECT_TRUE(SessionPrefs::GetBool("b", false));
    SessionPrefs::DeleteKey("b");
    EXPECT_FALSE(SessionPrefs::GetBool("b", false));

    SessionPrefs::SetInt("k", 5);
    SessionPrefs::SetString("k", "text");
    EXPECT_EQ(SessionPrefs::GetString("k", ""), "text");
    // The string replaced the integer 5 under the same key, so a read as int finds no int and
    // returns the caller's default of -1.
    EXPECT_EQ(SessionPrefs::GetInt("k", -1), -1);

    SessionPrefsInt tab("FairPanel.selectedTab", 0);
    SessionPrefsFloat f("f", 0.5f);
    SessionPrefsString s("s", "d");
    SessionPrefsBool flag("flag", true);
    EXPECT_EQ(tab.Value(), 0);
    EXPECT_FALSE(tab.HasValue());
    tab.SetValue(2);
    f.SetValue(2.5f);
    s.SetValue("e");
    flag.SetValue(false);
    EXPECT_EQ(tab.Value(), 2);
    EXPECT_EQ(f.Value(), 2.5f);
    EXPECT_EQ(s.Value(), "e");
    EXPECT_FALSE(flag.Value());

    SessionPrefs::DeleteAll();
    // Wrappers stay usable after the wipe and fall back to their defaults.
    EXPECT_FALSE(tab.HasValue());
    EXPECT_EQ(s.Value(), "d");
    // Never in the preference store.
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("FairPanel.selectedTab"));
}
}  // namespace
