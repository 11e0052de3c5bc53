/*
 * Tests the translation between text messages from the Android keyboard and typed C++ events. The
 * host calls methods such as CharsEvent with a string; the wrapper decodes it, drops typing while
 * the keyboard is hidden, and raises the matching event. The fixture turns these events into short
 * strings in one list, so a test can compare kind, content and order together. Show raises an
 * event of its own, which is why many tests clear the list after it. Closing the keyboard and
 * messages sent through the host are noticed only when frames run.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/Clipboard.h"
#include "platform/device/Display.h"
#include "platform/device/HostMessages.h"
#include "platform/device/KeyboardActivity.h"
#include "platform/engine/Application.h"
#include "services/device/KeyboardWrapper.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using Device::KeyboardActivity;
using testing::ElementsAre;

namespace
{
// Encodes text the way the host sends character runs, with two lower-case digits for each byte:
// "hi" becomes 6869.
std::string Hex(const std::string& text)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type matters: bytes of 128 and above could otherwise be negative and index
    // outside Digits.
    for (unsigned char c : text)
    {
        hex.push_back(Digits[c >> 4]);
        hex.push_back(Digits[c & 15]);
    }
    return hex;
}

class KeyboardWrapperTest : public testing::Test
{
protected:
    KeyboardWrapperTest()
    {
        // Instance is null off Android, so this fixture works only with the platform name set to
        // Android. The handlers keep a pointer to the fixture.
        _keyboard = KeyboardWrapper::Instance();
        _keyboard->KeyPressed.Add([this](int32_t code, const std::string& chars)
                                  { _events.push_back("key:" + std::to_string(code) + ":" + chars); });
        _keyboard->BackspacePressed.Add([this] { _events.push_back("backspace"); });
        _keyboard->DeletePressed.Add([this] { _events.push_back("delete"); });
        _keyboard->DPadPressed.Add([this](KeyboardWrapper::DPad dpad)
                                   { _events.push_back("dpad:" + std::to_string(static_cast<int>(dpad))); });
        _keyboard->VisibleChanged.Add([this](bool visible)
                                      { _events.push_back(visible ? "shown" : "hidden"); });
        _keyboard->Paste.Add([this](const std::string& data) { _events.push_back("paste:" + data); });
        _keyboard->ComposingText.Add([this](const std::string& text)
                                     { _events.push_back("composing:" + text); });
    }

    TestSupport::FrameDriver _driver;
    KeyboardWrapper* _keyboard = nullptr;
    std::vector<std::string> _events;
};
}  // namespace

TEST_F(KeyboardWrapperTest, OnlyAndroidHasAKeyboardBridge)
{
    ASSERT_NE(_keyboard, nullptr);
    EXPECT_EQ(KeyboardWrapper::Instance(), _keyboard);
    EXPECT_TRUE(KeyboardActivity::ByteMode());
    // This name is the address for host messages, as in HostMessages::Send below, so renaming the
    // object would cut the wrapper off from its host.
    EXPECT_EQ(_keyboard->Owner()->Name(), "KeyboardWrapper");
}

// Uses no fixture, because the fixture's constructor would dereference the null instance.
TEST(KeyboardWrapperPlatformTest, NoBridgeOffAndroid)
{
    Engine::Application::SetPlatformName("Linux");
    EXPECT_EQ(KeyboardWrapper::Instance(), nullptr);
}

TEST_F(KeyboardWrapperTest, CharacterRunsArriveAsHexadecimalUtf8)
{
    _keyboard->Show(KeyboardType::Text);
    _events.clear();
    // A run of characters is reported with key code 0 and the whole text in one event.
    _keyboard->CharsEvent(Hex("привет"));
    _keyboard->CharsEvent("abc");                   // odd length: plain text
    _keyboard->CharsEvent(Hex("ok\xEF\xB8\x8F!"));  // U+FE0F dropped
    _keyboard->CharsEvent("zz");                    // not hexadecimal: as it came
    EXPECT_THAT(_events, ElementsAre("key:0:привет", "key:0:abc", "key:0:ok!", "key:0:zz"));
}

TEST_F(KeyboardWrapperTest, HiddenKeyboardIgnoresKeysButNotCursorKeys)
{
    // Show has not been called, so this key, the backspaces and the characters are dropped. Cursor
    // keys and composing text still get through.
    _keyboard->KeyEvent("65");
    _keyboard->BackspaceEvent("3");
    _keyboard->CharsEvent(Hex("x"));
    // Zero does not silence a cursor key, unlike a backspace count of 0, which raises nothing.
    _keyboard->DPadLeftEvent("0");
    _keyboard->DPadRightEvent("2");
    _keyboard->DPadRightEvent("-1");
    _keyboard->ComposingTextEvent("com");
    EXPECT_THAT(_events, ElementsAre("dpad:1", "dpad:2", "dpad:2", "composing:com"));
}

TEST_F(KeyboardWrapperTest, DeletionCountsRepeatTheEvent)
{
    _keyboard->Show(KeyboardType::Text);
    _events.clear();
    _keyboard->BackspaceEvent("3");
    // A count of zero is valid and raises no event.
    _keyboard->BackspaceEvent("0");
    _keyboard->DeleteEvent("1");
    // The code arrives as decimal text and goes out both as a number and as its character: 66 is
    // B.
    _keyboard->KeyEvent("66");
    EXPECT_THAT(_events, ElementsAre("backspace", "backspace", "backspace", "delete", "key:66:B"));
}

TEST_F(KeyboardWrapperTest, BadNumbersAreLoggedAndRaiseNothing)
{
    TestSupport::LogCapture log;
    _keyboard->Show(KeyboardType::Text);
    _events.clear();
    _keyboard->BackspaceEvent("three");
    _keyboard->KeyEvent("");
    // Text that is not a number, including empty text, drops the event instead of counting as zero
    // or one.
    EXPECT_TRUE(_events.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BackspaceEvent: not a number"));
    // A huge count is cut rather than looped over.
    _keyboard->DeleteEvent("2000000000");
    // Nothing else was raised since the list was cleared, so its size is the number of repeats.
    EXPECT_EQ(_events.size(), static_cast<size_t>(KeyboardWrapper::MaxRepeat));
}

TEST_F(KeyboardWrapperTest, VisibilityChangesAreRaisedOnceAndThePollSeesTheKeyboardClose)
{
    _keyboard->Show(KeyboardType::Numbers);
    _keyboard->Show(KeyboardType::Numbers);
    // The second Show finds the keyboard already visible and raises nothing.
    EXPECT_THAT(_events, ElementsAre("shown"));
    EXPECT_EQ(KeyboardActivity::Calls().LastArgs("showKeyboard"), std::vector<std::string>{"1"});
    // The state changes without a message to the wrapper, so only its check during the following
    // frames can find out.
    KeyboardActivity::SetKeyboardVisible(false);  // the user closes it
    _driver.RunFrames(3);
    EXPECT_THAT(_events, ElementsAre("shown", "hidden"));
    EXPECT_FALSE(_keyboard->IsVisible());
}

TEST_F(KeyboardWrapperTest, KeyboardHeightLeavesOutTheBottomSafeArea)
{
    Device::Display::SetCutoutInsets({0, 40, 0, 0});
    KeyboardActivity::SetKeyboardHeight(600);
    // The activity already reports 600, but a hidden keyboard takes up no space.
    EXPECT_EQ(_keyboard->KeyboardHeight(), 0);  // hidden
    _keyboard->Show(KeyboardType::Text);
    // 600 less the inset of 40 gives 560.
    EXPECT_EQ(_keyboard->KeyboardHeight(), 560);
}

TEST_F(KeyboardWrapperTest, HostMessagesAndPasteRoundTrip)
{
    _keyboard->Show(KeyboardType::Text);
    _events.clear();
    // The message names the object and the method. It is delivered on the next frame, and so is
    // the requested paste, which is why the list is still empty before that frame.
    Device::HostMessages::Send("KeyboardWrapper", "CharsEvent", Hex("hi"));
    Device::Clipboard::SetText("from clipboard");
    _keyboard->RequestPaste();
    EXPECT_TRUE(_events.empty());
    _driver.RunFrames(1);
    EXPECT_THAT(_events, ElementsAre("key:0:hi", "paste:from clipboard"));
}

TEST_F(KeyboardWrapperTest, PasswordTypingLeavesNoTextInTheLog)
{
    const std::string secret = "S3cret-pass";
    // Capturing starts before Show, so messages about opening the field are checked as well.
    TestSupport::LogCapture log;
    _keyboard->Show(KeyboardType::TextPassword);
    _keyboard->CharsEvent(Hex(secret));
    // Five characters cannot be pairs of digits, so this takes the plain text path, which could
    // log in its own way.
    _keyboard->CharsEvent(secret.substr(0, 5));  // odd length, plain
    _keyboard->KeyEvent("83");
    _keyboard->ComposingTextEvent(secret);
    _keyboard->PasteEvent(secret);
    // Listeners must still receive the whole password; only the log holds it back.
    EXPECT_THAT(_events, testing::Contains("key:0:" + secret));
    EXPECT_THAT(_events, testing::Contains("paste:" + secret));
    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.message.find("S3cre"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(Hex(secret)), std::string::npos) << entry.message;
        // Key code 83 is 53 in hexadecimal, so a four-digit code in the log would give the letter
        // away.
        EXPECT_EQ(entry.message.find("0053"), std::string::npos) << entry.message;  // 'S' as a code
    }
    // For a password field only the length is logged, here 11 characters.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "FirePasted: length=11"));
    // An ordinary field logs what is pasted.
    _keyboard->Show(KeyboardType::Text);
    _keyboard->PasteEvent("plain");
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "KeyboardWrapper.FirePasted: data='plain'"));
}

TEST_F(KeyboardWrapperTest, ContextMenuSitsAboveTheTouch)
{
    Device::Display::SetSize(1080, 1920);
    // The touch is measured from the bottom edge and the menu from the top: 1920 - 500.5 = 1419.5.
    // The expected 1401 is smaller and so lies a little above the finger. The x value just loses
    // its fraction.
    KeyboardWrapper::SetTouchPositionSource([] { return std::pair<float, float>{100.7f, 500.5f}; });
    _keyboard->ShowContextMenu();
    EXPECT_EQ(KeyboardActivity::Calls().LastArgs("showTextContextMenu"),
              (std::vector<std::string>{"100", "1401"}));
}
