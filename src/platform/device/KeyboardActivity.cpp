/*
 * Stands in for the activity's keyboard by recording calls and keeping a small state of
 * visibility, height and byte mode. The camel-case methods are the host's and are recorded,
 * queries included; the others set or read the state for tests and leave no record. The clipboard
 * request is the one call answered later, through HostMessages.
 */
#include "platform/device/KeyboardActivity.h"

#include <string>

#include "platform/core/StaticState.h"
#include "platform/device/Clipboard.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
// Reset by assigning a fresh State, so these initialisers are also the values after a static-state
// reset.
struct State
{
    bool exists = true;
    bool byteMode = false;
    bool visible = false;
    int32_t height = 0;
    CallRecorder calls;
};

State state;

STATIC_STATE_RESET(KeyboardActivity, [] { state = State{}; });
}  // namespace

bool KeyboardActivity::Exists()
{
    return state.exists;
}

void KeyboardActivity::SetExists(bool exists)
{
    state.exists = exists;
}

void KeyboardActivity::setKeyboardByteMode(bool byteMode)
{
    state.calls.Record("setKeyboardByteMode", {byteMode ? "true" : "false"});
    state.byteMode = byteMode;
}

// The type is only recorded; whatever its value, the keyboard becomes visible.
void KeyboardActivity::showKeyboard(int32_t type)
{
    state.calls.Record("showKeyboard", {std::to_string(type)});
    state.visible = true;
}

void KeyboardActivity::hideKeyboard()
{
    state.calls.Record("hideKeyboard");
    state.visible = false;
}

void KeyboardActivity::selectionChangedKeyboard()
{
    state.calls.Record("selectionChangedKeyboard");
}

// Answers the set height whether or not the keyboard is visible; hideKeyboard doesn't bring it to
// 0.
int32_t KeyboardActivity::getKeyboardHeight()
{
    state.calls.Record("getKeyboardHeight");
    return state.height;
}

void KeyboardActivity::showTextContextMenu(int32_t x, int32_t y)
{
    state.calls.Record("showTextContextMenu", {std::to_string(x), std::to_string(y)});
}

void KeyboardActivity::hideTextContextMenu()
{
    state.calls.Record("hideTextContextMenu");
}

bool KeyboardActivity::isKeyboardVisible()
{
    state.calls.Record("isKeyboardVisible");
    return state.visible;
}

void KeyboardActivity::requestClipboardString()
{
    state.calls.Record("requestClipboardString");
    // The clipboard is read now, not at delivery, so a text copied before the next frame isn't the
    // one pasted.
    HostMessages::Send(ReceiverObject, "PasteEvent", Clipboard::GetText());
}

void KeyboardActivity::SetKeyboardHeight(int32_t height)
{
    state.height = height;
}

// Changes visibility without a record, so Calls() holds only what the client itself asked for.
void KeyboardActivity::SetKeyboardVisible(bool visible)
{
    state.visible = visible;
}

bool KeyboardActivity::ByteMode()
{
    return state.byteMode;
}

CallRecorder& KeyboardActivity::Calls()
{
    return state.calls;
}
}  // namespace Device
