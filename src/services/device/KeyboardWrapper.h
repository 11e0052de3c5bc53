#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Event.h"
#include "platform/device/HostMessages.h"
#include "platform/engine/Behaviour.h"

// Passed to the host unchanged.
enum class KeyboardType : int32_t
{
    Text = 0,
    Numbers = 1,
    TextPassword = 2,
    NumbersPassword = 3,
};

// The game's end of the on-screen keyboard channel: the host shows the system keyboard and sends
// every key, character run, deletion, cursor key, composing text and paste back as messages to
// the scene object "KeyboardWrapper"; this turns them into events for the input fields and
// tracks whether the keyboard is visible. What is typed into a password field is never logged,
// only its length.
class KeyboardWrapper : public Engine::Behaviour, public Device::IHostMessageReceiver
{
public:
    enum class DPad : int32_t
    {
        Undefined = 0,
        Left = 1,
        Right = 2,
    };

    static constexpr const char* ObjectName = "KeyboardWrapper";
    // One message repeats a key at most this often: a count from the host is not trusted to size
    // a loop.
    static constexpr int32_t MaxRepeat = 1000;

    // Made on first use on Android; none on other platforms.
    static KeyboardWrapper* Instance();

    Event<int32_t, std::string> KeyPressed;
    Event<> BackspacePressed;
    Event<> DeletePressed;
    Event<DPad> DPadPressed;
    Event<bool> VisibleChanged;
    Event<std::string> ComposingText;
    Event<std::string> Paste;

    bool IsVisible() const { return _isVisible; }
    // Raises VisibleChanged only on a change.
    void SetIsVisible(bool visible);
    KeyboardType Type = KeyboardType::Text;
    bool IsPassword() const
    {
        return Type == KeyboardType::TextPassword || Type == KeyboardType::NumbersPassword;
    }

    // The bottom safe-area size in pixels when the screen has one, else 0.
    static int32_t CurrentBottomScreenOffset();
    static bool IsAcceptableChar(char16_t c);

    void FireKeyPressed(int32_t keyCode, const std::string& chars);
    void FireComposingText(const std::string& text);
    void FireBackspacePressed(int32_t count);
    void FireDeletePressed(int32_t count);
    void FireDPadPressed(DPad dpad, int32_t count);
    void FirePasted(const std::string& data);

    virtual void Show(KeyboardType type) = 0;
    virtual void Hide() = 0;
    virtual int32_t KeyboardHeight() = 0;
    virtual void SelectionChanged() {}
    virtual void ShowContextMenu() = 0;
    virtual void HideContextMenu() = 0;
    virtual void RequestPaste() {}

    // Two hex digits per byte of UTF-8; an odd length is taken as plain text.
    std::string ByteStringToString(const std::string& data);

    // The host's messages.
    bool ReceiveHostMessage(std::string_view method, const std::string& data) override;
    void KeyEvent(const std::string& data);
    void CharsEvent(const std::string& data);
    void BackspaceEvent(const std::string& data);
    void DeleteEvent(const std::string& data);
    void DPadLeftEvent(const std::string& data);
    void DPadRightEvent(const std::string& data);
    void ComposingTextEvent(const std::string& data);
    void PasteEvent(const std::string& data);

    // Where the current touch is, in screen pixels from the bottom left; the input layer sets it.
    static void SetTouchPositionSource(std::function<std::pair<float, float>()> source);

protected:
    static std::pair<float, float> TouchPosition();
    // A text to log: the text itself, or only its length for a password field.
    std::string Loggable(const std::string& text) const;

private:
    bool _isVisible = false;
};

// The Android implementation over the host activity's keyboard methods.
class AndroidKeyboardWrapper : public KeyboardWrapper
{
public:
    void Show(KeyboardType type) override;
    void Hide() override;
    int32_t KeyboardHeight() override;
    void SelectionChanged() override;
    void ShowContextMenu() override;
    void HideContextMenu() override;
    void RequestPaste() override;

protected:
    void Awake() override;

private:
    Engine::Routine VisibilityPoll();
};
