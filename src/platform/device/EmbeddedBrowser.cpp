/*
 * Imitates a browser view by keeping a history of addresses and reporting back to a named receiver
 * object through HostMessages. Navigation pushes onto the history, going back pops it, and the
 * last entry is the current address. SetReceiverObject must come before any operation whose event
 * is wanted, since events without a receiver are discarded rather than kept. UrlOpener shares the
 * state but has its own call record and does not touch the history.
 */
#include "platform/device/EmbeddedBrowser.h"

#include <utility>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
struct State
{
    std::string receiver;
    bool shown = false;
    int32_t keyboardHeight = 0;
    std::vector<std::string> history;
    CallRecorder calls;
    CallRecorder opened;
};

State state;

STATIC_STATE_RESET(EmbeddedBrowser, [] { state = State{}; });

void Answer(const char* method, std::string data = {})
{
    // An empty name means no receiver, as at start and after a reset.
    if (!state.receiver.empty())
        HostMessages::Send(state.receiver, method, std::move(data));
}
}  // namespace

void EmbeddedBrowser::setBrowserProgressBarColor(int32_t colour)
{
    state.calls.Record("setBrowserProgressBarColor", {std::to_string(colour)});
}

void EmbeddedBrowser::showBrowser()
{
    state.calls.Record("showBrowser");
    state.shown = true;
    Answer("BrowserShowedEvent");
}

void EmbeddedBrowser::resizeBrowser(int32_t width, int32_t height, int32_t bottom)
{
    state.calls.Record("resizeBrowser",
                       {std::to_string(width), std::to_string(height), std::to_string(bottom)});
}

void EmbeddedBrowser::navigateBrowser(const std::string& url)
{
    state.calls.Record("navigateBrowser", {url});
    // Stored whether or not the browser is shown, and repeated addresses are kept as separate
    // entries.
    state.history.push_back(url);
    Answer("NavigateUrlEvent", url);
}

void EmbeddedBrowser::goBrowserBack()
{
    state.calls.Record("goBrowserBack");
    // The first page is never popped. With history A, B this drops B and reports A; with only A,
    // or nothing, it leaves the history alone and sends GoBrowserBackEvent.
    if (state.history.size() > 1)
    {
        state.history.pop_back();
        Answer("NavigateUrlEvent", state.history.back());
    }
    else
    {
        Answer("GoBrowserBackEvent");
    }
}

void EmbeddedBrowser::hideBrowser()
{
    state.calls.Record("hideBrowser");
    state.shown = false;
    // A browser shown again starts with no current address. Hiding sends the receiver no event.
    state.history.clear();
}

void EmbeddedBrowser::updateKeyboardHeight()
{
    // Only recorded: the height changes through SetKeyboardHeight alone.
    state.calls.Record("updateKeyboardHeight");
}

int32_t EmbeddedBrowser::getKeyboardHeight()
{
    state.calls.Record("getKeyboardHeight");
    return state.keyboardHeight;
}

void EmbeddedBrowser::SetReceiverObject(std::string name)
{
    state.receiver = std::move(name);
}

void EmbeddedBrowser::SetKeyboardHeight(int32_t height)
{
    state.keyboardHeight = height;
}

bool EmbeddedBrowser::IsShown()
{
    return state.shown;
}

std::string EmbeddedBrowser::CurrentUrl()
{
    return state.history.empty() ? std::string() : state.history.back();
}

CallRecorder& EmbeddedBrowser::Calls()
{
    return state.calls;
}

void UrlOpener::OpenURL(const std::string& url)
{
    state.opened.Record("OpenURL", {url});
}

CallRecorder& UrlOpener::Calls()
{
    return state.opened;
}
}  // namespace Device
