#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/StaticState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

using namespace Engine;
using testing::ElementsAre;

namespace
{
std::vector<std::string> delivered;

class Listener : public Behaviour
{
public:
    explicit Listener(std::string id) : _id(std::move(id)) {}
    std::function<void()> onQuit;
    std::function<void()> onPause;

protected:
    void OnApplicationPause(bool paused) override
    {
        delivered.push_back(_id + (paused ? ".pause" : ".resume"));
        if (onPause)
            onPause();
    }
    void OnApplicationFocus(bool focused) override
    {
        delivered.push_back(_id + (focused ? ".focus" : ".blur"));
    }
    void OnApplicationQuit() override
    {
        delivered.push_back(_id + ".quit" + (Application::IsQuitting() ? "(quitting)" : ""));
        if (onQuit)
            onQuit();
    }

private:
    std::string _id;
};

class ApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        delivered.clear();
        SceneObject::Create("a")->AddComponent<Listener>("A");
        SceneObject::Create("disabled")->AddComponent<Listener>("D")->SetEnabled(false);
        auto* sleeping = SceneObject::Create("sleeping");
        sleeping->SetActive(false);
        sleeping->AddComponent<Listener>("S");  // never awake
        auto* later = SceneObject::Create("later");
        later->AddComponent<Listener>("L");
        later->SetActive(false);  // awake once, inactive now
        SceneObject::Create("marked")->AddComponent<Listener>("M");
        Object::Destroy(World::Find("marked"));
    }
    void TearDown() override { World::DestroyAll(); }
};

TEST_F(ApplicationTest, PauseAndFocusGoToComponentsOnActiveObjects)
{
    Application::SetFocused(false);
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    Application::SetPaused(true);  // a repeated notification is delivered too
    Application::SetPaused(false);
    Application::SetFocused(true);
    EXPECT_THAT(delivered, ElementsAre("A.blur", "D.blur", "A.pause", "D.pause", "A.pause", "D.pause",
                                       "A.resume", "D.resume", "A.focus", "D.focus"));
}

TEST_F(ApplicationTest, QuitIsDeliveredOnceToEveryAwakeComponent)
{
    EXPECT_FALSE(Application::IsQuitting());
    World::FindObjectOfType<Listener>()->onQuit = []
    {
        SceneObject::Create("made during quit")->AddComponent<Listener>("N");
        Application::Quit();
    };
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(Application::IsPlaying());
    EXPECT_THAT(delivered, ElementsAre("A.quit(quitting)", "D.quit(quitting)", "L.quit(quitting)"));
}

TEST_F(ApplicationTest, ComponentDestroyedDuringDeliveryGetsNothingMore)
{
    World::FindObjectOfType<Listener>()->onPause = []
    {
        Object::DestroyImmediate(World::Find("disabled"));
    };
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_THAT(delivered, ElementsAre("A.pause", "A.resume"));
}

TEST_F(ApplicationTest, QuitStopsTheRunLoopAndResetClearsIt)
{
    Application::Quit();
    FrameLoop::Run();  // returns at once
    StaticState::ResetAll();
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
}

class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

private:
    std::string _name;
    std::optional<std::string> _old;
};

TEST(ApplicationSettings, DefaultsAndOverrides)
{
    {
        EnvironmentVariable xdg("XDG_DATA_HOME", "/data/xdg");
        StaticState::ResetAll();
        EXPECT_EQ(Application::PersistentDataPath(), "/data/xdg/norveks");
    }
    {
        EnvironmentVariable xdg("XDG_DATA_HOME", "relative/ignored");
        EnvironmentVariable home("HOME", "/home/player");
        StaticState::ResetAll();
        EXPECT_EQ(Application::PersistentDataPath(), "/home/player/.local/share/norveks");
    }
    EXPECT_EQ(Application::PlatformName(), "Android");
    Application::SetPersistentDataPath("/tmp/x");
    Application::SetPlatformName("IPhonePlayer");
    EXPECT_EQ(Application::PersistentDataPath(), "/tmp/x");
    EXPECT_EQ(Application::PlatformName(), "IPhonePlayer");
    StaticState::ResetAll();
    EXPECT_EQ(Application::PlatformName(), "Android");
}
}  // namespace
