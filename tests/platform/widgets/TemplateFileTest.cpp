/*
 * Covers templates read from fixture files, the nesting limit of the template reader and the bound
 * of the pointer queue. The file tests point the resource root at the fixtures before they load by
 * path, and a load that failed is remembered just as a good one is. The other tests need neither
 * files nor a scene.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/engine/Resources.h"
#include "platform/widgets/PointerInput.h"
#include "platform/widgets/Templates.h"
#include "platform/widgets/UIButton.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/PointerDriver.h"

namespace
{
// Built from this source file's own path as it was compiled: up from tests/platform/widgets to
// tests, then down to fixtures/widgets. The source tree must therefore be there when the tests
// run.
std::filesystem::path Fixtures()
{
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "fixtures" / "widgets";
}

TEST(TemplateFileTest, AButtonTemplateFromTheResourcesIsClickable)
{
    TestSupport::FrameDriver frames;
    TestSupport::PointerDriver pointer(frames);
    TestSupport::UiScene scene;
    Engine::Resources::SetRoot(Fixtures());
    Engine::SceneObject* button = Toolkit::Templates::Instantiate("GUI/Dynamics/Controls/Button", scene.root);
    ASSERT_NE(button, nullptr);
    auto* control = button->GetComponent<Toolkit::UIButton>();
    ASSERT_NE(control, nullptr);
    int clicks = 0;
    control->onClick.Add([&] { ++clicks; });
    frames.RunFrames(1);
    const Engine::Vector2 p = pointer.PointOf(button);
    EXPECT_EQ(p, TestSupport::UiScene::Screen(0, 0));
    // The press is held while the colour is read, because the release puts an end to the pressed
    // state and fires the click.
    pointer.Press(p);
    // The tween target is the icon, found by its path in the template.
    EXPECT_EQ(button->Find("Icon")->GetComponent<Toolkit::UIWidget>()->GetColor(),
              Engine::Color(0.5f, 0.5f, 0.5f, 1));
    pointer.Release();
    EXPECT_EQ(clicks, 1);
    // A second instance comes from the cache.
    EXPECT_EQ(Toolkit::Templates::Load("GUI/Dynamics/Controls/Button"),
              Toolkit::Templates::Load("GUI/Dynamics/Controls/Button"));
}

TEST(TemplateFileTest, ABrokenFileIsLoggedOnceAndReadsAsMissing)
{
    TestSupport::LogCapture log;
    Engine::Resources::SetRoot(Fixtures());
    EXPECT_EQ(Toolkit::Templates::Instantiate("GUI/Dynamics/Controls/Broken", nullptr), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "unknown field \"mWidht\""));
    log.Clear();
    // The log was cleared after the first failure, so a clean log here shows that the file is not
    // parsed and reported again.
    EXPECT_EQ(Toolkit::Templates::Load("GUI/Dynamics/Controls/Broken"), nullptr);
    EXPECT_FALSE(log.HasErrors());
    // A missing template is no error.
    EXPECT_EQ(Toolkit::Templates::Load("GUI/Dynamics/Controls/Nothing"), nullptr);
    EXPECT_FALSE(log.HasErrors());
}

TEST(TemplateFileTest, TemplateLimits)
{
    std::string deep = R"({"name":"n0","children":[)";
    std::string close = "]}";
    // Node n0 is already open, so the loop brings the nesting to MaxDepth + 2 nodes. Each node
    // opens an object and an array, hence one more "]}" per round to keep the text well formed.
    for (int i = 1; i <= Toolkit::TemplateReader::MaxDepth + 1; ++i)
    {
        deep += R"({"name":"n)" + std::to_string(i) + R"(","children":[)";
        close += "]}";
    }
    std::string error;
    // Past the JSON reader's own depth limit or the template's: refused either way.
    EXPECT_EQ(Toolkit::TemplateReader::Read(deep + close, "deep", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(PointerInputTest, TheQueueIsBounded)
{
    TestSupport::LogCapture log;
    for (size_t i = 0; i < Toolkit::PointerInput::MaxQueued + 100; ++i)
        Toolkit::PointerInput::Push({});
    EXPECT_EQ(Toolkit::PointerInput::Pending(), Toolkit::PointerInput::MaxQueued);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "dropping"));
    // Take hands over the queued events and empties the queue; the 100 pushed beyond the bound are
    // lost.
    EXPECT_EQ(Toolkit::PointerInput::Take().size(), Toolkit::PointerInput::MaxQueued);
    EXPECT_EQ(Toolkit::PointerInput::Pending(), 0u);
}
}  // namespace
