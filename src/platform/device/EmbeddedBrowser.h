#pragma once

#include <cstdint>
#include <string>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host activity's embedded browser methods, headless: calls are recorded under their Java
// names and the view's state is kept (shown, size, page, history) so tests can read it. The
// host's own messages to the browser control ("BrowserShowedEvent", "GoBrowserBackEvent",
// "NavigateUrlEvent") are sent to ReceiverObject: showBrowser answers with "BrowserShowedEvent",
// navigateBrowser with "NavigateUrlEvent", and goBrowserBack on the first page with
// "GoBrowserBackEvent".
class EmbeddedBrowser
{
public:
    static void setBrowserProgressBarColor(int32_t colour);
    static void showBrowser();
    static void resizeBrowser(int32_t width, int32_t height, int32_t bottom);
    static void navigateBrowser(const std::string& url);
    static void goBrowserBack();
    static void hideBrowser();
    static void updateKeyboardHeight();
    static int32_t getKeyboardHeight();

    // The scene object the host addresses its messages to (empty: the host sends none).
    static void SetReceiverObject(std::string name);
    static void SetKeyboardHeight(int32_t height);
    static bool IsShown();
    static std::string CurrentUrl();

    static CallRecorder& Calls();
};

// The system's address opener (the external browser or the application that handles the
// address), headless: addresses are recorded, nothing is launched.
class UrlOpener
{
public:
    static void OpenURL(const std::string& url);
    static CallRecorder& Calls();
};
}  // namespace Device
