#pragma once

#include <cstdint>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host activity's keyboard methods, headless: each call is recorded under its Java name.
// showKeyboard and hideKeyboard move the visibility that isKeyboardVisible answers; tests close
// the keyboard "by the user" with SetKeyboardVisible(false). requestClipboardString answers,
// as the host does, with the message "PasteEvent" holding the clipboard's text to the scene
// object "KeyboardWrapper".
class KeyboardActivity
{
public:
    static constexpr const char* ReceiverObject = "KeyboardWrapper";

    // The player activity exists (true by default).
    static bool Exists();
    static void SetExists(bool exists);

    static void setKeyboardByteMode(bool byteMode);
    static void showKeyboard(int32_t type);
    static void hideKeyboard();
    static void selectionChangedKeyboard();
    static int32_t getKeyboardHeight();
    static void showTextContextMenu(int32_t x, int32_t y);
    static void hideTextContextMenu();
    static bool isKeyboardVisible();
    // Static on the activity class.
    static void requestClipboardString();

    // The height the host reports, in pixels.
    static void SetKeyboardHeight(int32_t height);
    static void SetKeyboardVisible(bool visible);
    static bool ByteMode();

    static CallRecorder& Calls();
};
}  // namespace Device
