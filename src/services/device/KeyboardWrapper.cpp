/*
 * Turns keyboard messages from the Android host into game events and passes show, hide and paste
 * requests the other way. A message enters at ReceiveHostMessage, which finds its handler by name;
 * the handler parses what needs parsing and raises an event through a Fire method. Key, character,
 * backspace and delete messages are dropped while the keyboard is marked hidden, whereas cursor,
 * composing and paste messages pass regardless. The instance and the touch source sit in one
 * process-wide state.
 */
#include "services/device/KeyboardWrapper.h"

#include <charconv>
#include <optional>

#include "app/ILogger.h"
#include "app/Logger.h"
#include "platform/core/Format.h"
#include "platform/core/MathEx.h"
#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/device/Display.h"
#include "platform/device/KeyboardActivity.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

using Device::KeyboardActivity;

namespace
{
struct KeyboardState
{
    Engine::Ref<KeyboardWrapper> instance;
    // Empty until the input layer sets it; TouchPosition answers 0, 0 until then.
    std::function<std::pair<float, float>()> touch;
};

KeyboardState& State()
{
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit.
    static auto* state = new KeyboardState;
    return *state;
}

STATIC_STATE_RESET(KeyboardWrapper, [] { State() = KeyboardState(); });

// Goes to the game's logger when there is one, else to the engine log, so messages that come
// before the logger exists are not lost.
void Info(const std::string& text)
{
    if (auto logger = Logger::Instance())
        logger->LogInfo(text);
    else
        Engine::Log::Message(text);
}

void Warning(const std::string& text)
{
    if (auto logger = Logger::Instance())
        logger->LogWarning(text);
    else
        Engine::Log::Warning(text);
}

// Accepts a decimal 32-bit number only when it fills the whole text: "-5" passes, while "12a",
// "+5", an empty text or a value out of range gives nullopt. The log names only the length, as the
// text may have been typed into a password field.
std::optional<int32_t> ParseInt(const std::string& data, const char* message)
{
    int32_t value = 0;
    const char* end = data.data() + data.size();
    auto [ptr, error] = std::from_chars(data.data(), end, value);
    if (error != std::errc() || ptr != end || data.empty())
    {
        Engine::Log::Error(std::string("KeyboardWrapper.") + message + ": not a number (" +
                           std::to_string(data.size()) + " characters)");
        return std::nullopt;
    }
    return value;
}

// Cuts only from above: 5000 becomes 1000, while zero and negative counts come back unchanged and
// make a loop run no times.
int32_t Bounded(int32_t count)
{
    if (count > KeyboardWrapper::MaxRepeat)
    {
        Warning("KeyboardWrapper: repeat count " + std::to_string(count) + " cut to " +
                std::to_string(KeyboardWrapper::MaxRepeat));
        return KeyboardWrapper::MaxRepeat;
    }
    return count;
}

// The digit's value from 0 to 15, or -1 for any other character; 'b' gives 1 + 10 = 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

// Callers must check for null: besides other platforms, it is returned when the scene object could
// not be made. The next call then tries again.
KeyboardWrapper* KeyboardWrapper::Instance()
{
    auto& state = State();
    if (!state.instance && Engine::Application::PlatformName() == "Android")
    {
        if (Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName))
            state.instance = object->AddComponent<AndroidKeyboardWrapper>();
    }
    return state.instance.Get();
}

void KeyboardWrapper::SetIsVisible(bool visible)
{
    if (_isVisible == visible)
        return;
    // Stored before the event goes out, so a listener that asks IsVisible gets the new value, and
    // one that sets the same value again returns at once instead of recursing.
    _isVisible = visible;
    VisibleChanged.Invoke(visible);
}

int32_t KeyboardWrapper::CurrentBottomScreenOffset()
{
    return Device::Display::HasCutout() ? Device::Display::CutoutInsets().bottom : 0;
}

bool KeyboardWrapper::IsAcceptableChar(char16_t c)
{
    // Combining marks for symbols, and variation selectors (the emoji presentation selector).
    return !((c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F));
}

void KeyboardWrapper::FireKeyPressed(int32_t keyCode, const std::string& chars)
{
    KeyPressed.Invoke(keyCode, chars);
}

void KeyboardWrapper::FireComposingText(const std::string& text)
{
    ComposingText.Invoke(text);
}

void KeyboardWrapper::FireBackspacePressed(int32_t count)
{
    for (int32_t i = 0; i < Bounded(count); ++i)
        BackspacePressed.Invoke();
}

void KeyboardWrapper::FireDeletePressed(int32_t count)
{
    for (int32_t i = 0; i < Bounded(count); ++i)
        DeletePressed.Invoke();
}

void KeyboardWrapper::FireDPadPressed(DPad dpad, int32_t count)
{
    // A count of 0 means one press here, unlike backspace and delete, where 0 raises nothing. So 0
    // gives 1 event, 3 gives 3, 5000 gives 1000 and -1 gives none.
    if (count < 0)
        return;
    const int32_t times = count == 0 ? 1 : Bounded(count);
    for (int32_t i = 0; i < times; ++i)
        DPadPressed.Invoke(dpad);
}

void KeyboardWrapper::FirePasted(const std::string& data)
{
    if (IsPassword())
        Info(Format("KeyboardWrapper.FirePasted: length={0}", Utf16::Length(data)));
    else
        Info(Format("KeyboardWrapper.FirePasted: data='{0}'", data));
    Paste.Invoke(data);
}

std::string KeyboardWrapper::Loggable(const std::string& text) const
{
    if (IsPassword())
        return "(" + std::to_string(Utf16::Length(text)) + " characters)";
    return text;
}

// Each pair of digits makes one byte: "C3A9" gives 12 * 16 + 3 = 0xC3 and 10 * 16 + 9 = 0xA9,
// which is one character in UTF-8. An empty text stays empty.
std::string KeyboardWrapper::ByteStringToString(const std::string& data)
{
    if (data.size() % 2 != 0)
    {
        Warning(Format("ByteStringToString: invalid data length {0}, data:{1}", data.size(), Loggable(data)));
        return data;
    }
    std::string bytes;
    bytes.reserve(data.size() / 2);
    for (size_t i = 0; i < data.size(); i += 2)
    {
        const int high = HexDigit(data[i]);
        const int low = HexDigit(data[i + 1]);
        // A character that is no hex digit means the text was not encoded, so all of it is
        // returned as it came and the bytes gathered so far are dropped.
        if (high < 0 || low < 0)
            return data;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    // Hex digits can spell bytes that are not valid UTF-8, hence this pass before the text is
    // measured, logged and used.
    std::string text = Utf16::Sanitize(bytes);
    Info(Format("ByteStringToString: len={0}, chars={1}", Utf16::Length(text), Loggable(text)));
    return text;
}

bool KeyboardWrapper::ReceiveHostMessage(std::string_view method, const std::string& data)
{
    using Handler = void (KeyboardWrapper::*)(const std::string&);
    // A new host message needs a row here; a name without one makes the method return false.
    static constexpr std::pair<std::string_view, Handler> Methods[] = {
        {"KeyEvent", &KeyboardWrapper::KeyEvent},
        {"CharsEvent", &KeyboardWrapper::CharsEvent},
        {"BackspaceEvent", &KeyboardWrapper::BackspaceEvent},
        {"DeleteEvent", &KeyboardWrapper::DeleteEvent},
        {"DPadLeftEvent", &KeyboardWrapper::DPadLeftEvent},
        {"DPadRightEvent", &KeyboardWrapper::DPadRightEvent},
        {"ComposingTextEvent", &KeyboardWrapper::ComposingTextEvent},
        {"PasteEvent", &KeyboardWrapper::PasteEvent},
    };
    for (const auto& [name, handler] : Methods)
    {
        if (name == method)
        {
            (this->*handler)(data);
            return true;
        }
    }
    return false;
}

void KeyboardWrapper::KeyEvent(const std::string& data)
{
    Info("KeyEvent: " + Loggable(data));
    if (!_isVisible)
        return;
    auto code = ParseInt(data, "KeyEvent");
    if (!code)
        return;
    std::string chars;
    // Only a code that is a whole UTF-16 character by itself gets text: 65 gives "A". A negative
    // code, one above 0xFFFF or half of a surrogate pair is still reported, but with empty text.
    if (*code >= 0 && *code <= 0xFFFF && !Utf16::IsSurrogate(static_cast<char32_t>(*code)))
        Utf16::AppendUtf8(chars, static_cast<char32_t>(*code));
    FireKeyPressed(*code, chars);
}

void KeyboardWrapper::CharsEvent(const std::string& data)
{
    // The length is that of the message before decoding, so a hex-coded run counts two per byte.
    Info(Format("CharsEvent: len={0}, chars={1}", data.size(), Loggable(data)));
    if (!_isVisible)
        return;
    // Filtering works on UTF-16 units, the size IsAcceptableChar tests. A heart sent as 2764 FE0F
    // keeps 2764 and loses the selector, while surrogate pairs pass whole because neither half is
    // in a rejected range.
    const std::u16string units = Utf16::FromUtf8(ByteStringToString(data));
    std::u16string kept;
    for (size_t i = 0; i < units.size(); ++i)
    {
        // The unit codes would spell out a password, so they are logged only for other fields.
        if (!IsPassword())
            Info(Format("CharsEvent.char: {0} {1:X4}", i, static_cast<int32_t>(units[i])));
        if (IsAcceptableChar(units[i]))
            kept.push_back(units[i]);
    }
    // The run goes out as one event with key code 0, even when the filter left nothing of it.
    FireKeyPressed(0, Utf16::ToUtf8(kept));
}

void KeyboardWrapper::BackspaceEvent(const std::string& data)
{
    Info("BackspaceEvent: " + data);
    if (!_isVisible)
        return;
    if (auto count = ParseInt(data, "BackspaceEvent"))
        FireBackspacePressed(*count);
}

void KeyboardWrapper::DeleteEvent(const std::string& data)
{
    Info("DeleteEvent: " + data);
    if (!_isVisible)
        return;
    if (auto count = ParseInt(data, "DeleteEvent"))
        FireDeletePressed(*count);
}

void KeyboardWrapper::DPadLeftEvent(const std::string& data)
{
    Info("DPadLeftEvent: " + data);
    if (auto count = ParseInt(data, "DPadLeftEvent"))
        FireDPadPressed(DPad::Left, *count);
}

void KeyboardWrapper::DPadRightEvent(const std::string& data)
{
    Info("DPadRightEvent: " + data);
    if (auto count = ParseInt(data, "DPadRightEvent"))
        FireDPadPressed(DPad::Right, *count);
}

void KeyboardWrapper::ComposingTextEvent(const std::string& data)
{
    Info(Format("ComposingTextEvent: '{0}'", Loggable(data)));
    // Passed on as it came, without the hex decoding CharsEvent does.
    FireComposingText(data);
}

void KeyboardWrapper::PasteEvent(const std::string& data)
{
    FirePasted(data);
}

void KeyboardWrapper::SetTouchPositionSource(std::function<std::pair<float, float>()> source)
{
    State().touch = std::move(source);
}

std::pair<float, float> KeyboardWrapper::TouchPosition()
{
    const auto& touch = State().touch;
    return touch ? touch() : std::pair<float, float>{0.f, 0.f};
}

void AndroidKeyboardWrapper::Awake()
{
    if (KeyboardActivity::Exists())
        KeyboardActivity::setKeyboardByteMode(true);
    StartRoutine(VisibilityPoll());
}

// Looks every second frame, and only while the keyboard is marked visible, so it can only turn the
// flag off, as when the user closes the keyboard on the system side. Turning it on is left to
// Show.
Engine::Routine AndroidKeyboardWrapper::VisibilityPoll()
{
    while (true)
    {
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        if (IsVisible() && KeyboardActivity::Exists())
        {
            const bool visible = KeyboardActivity::isKeyboardVisible();
            if (visible != IsVisible())
                SetIsVisible(visible);
        }
    }
}

void AndroidKeyboardWrapper::Show(KeyboardType type)
{
    // Set before the flag, so VisibleChanged listeners and the password masking already go by the
    // new type.
    Type = type;
    SetIsVisible(true);
    if (KeyboardActivity::Exists())
        KeyboardActivity::showKeyboard(static_cast<int32_t>(type));
}

void AndroidKeyboardWrapper::Hide()
{
    // The flag falls first, so key and character messages that still arrive from the host are
    // ignored.
    SetIsVisible(false);
    if (KeyboardActivity::Exists())
        KeyboardActivity::hideKeyboard();
    Info("HideKeyboard");
}

int32_t AndroidKeyboardWrapper::KeyboardHeight()
{
    if (!IsVisible() || !KeyboardActivity::Exists())
        return 0;
    // The bottom cutout inset is taken off the host's figure: 800 with an inset of 40 gives 760.
    return KeyboardActivity::getKeyboardHeight() - CurrentBottomScreenOffset();
}

void AndroidKeyboardWrapper::SelectionChanged()
{
    if (IsVisible() && KeyboardActivity::Exists())
        KeyboardActivity::selectionChangedKeyboard();
}

void AndroidKeyboardWrapper::ShowContextMenu()
{
    const auto [x, y] = TouchPosition();
    const int32_t height = Device::Display::Height();
    // Touch positions count from the bottom and the host's from the top, so y is flipped, then
    // moved up by one percent of the screen height. With a height of 2000 and y at 500 the menu
    // goes to 2000 - 500 - 20 = 1480.
    KeyboardActivity::showTextContextMenu(MathEx::ToInt32(x),
                                          height - MathEx::ToInt32(y) - MathEx::ToInt32(height * 0.01));
}

void AndroidKeyboardWrapper::HideContextMenu()
{
    KeyboardActivity::hideTextContextMenu();
}

void AndroidKeyboardWrapper::RequestPaste()
{
    KeyboardActivity::requestClipboardString();
}
