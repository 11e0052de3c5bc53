/*
 * Asks the store once for the user's country and keeps the answer. Prepare, IsReady and
 * GetCountryCode all trigger the request, but only the first call sends it. A scene object with
 * the receiver component takes the host's answer, which arrives through ReceiveHostMessage and
 * closes the request in Resolve. Waiting ends on an answer, an error or a timeout, so being ready
 * does not mean that a code is known.
 */
#include "services/device/StorefrontLocale.h"

#include <cctype>
#include <exception>

#include "platform/core/StaticState.h"
#include "platform/device/StorefrontBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace
{
struct StorefrontState
{
    // Written only on success, so it stays empty after an error.
    std::string countryCode;
    bool requested = false;
    bool resolved = false;
    double requestTime = 0;
    Engine::Ref<Engine::SceneObject> receiver;
    // The first non-empty code that GetCountryCode handed out; later calls return this copy.
    std::string cachedCode;
    bool unresolvedLogged = false;
};

StorefrontState& State()
{
    static auto* state = new StorefrontState;
    return *state;
}

STATIC_STATE_RESET(StorefrontLocale, [] { State() = StorefrontState(); });

void Resolve()
{
    auto& state = State();
    // Set even when no receiver could be made, so the request closes in either case.
    state.resolved = true;
    if (Engine::SceneObject* object = state.receiver.Get())
        Engine::Object::Destroy(object);
    state.receiver = nullptr;
}

std::string Upper(const std::string& text)
{
    std::string upper = text;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}
}  // namespace

void StorefrontLocaleReceiver::RequestCountryCode()
{
    auto& state = State();
    if (state.requested)
        return;
    // Set before the attempt, so a request that fails is not sent again.
    state.requested = true;
    state.requestTime = Engine::Time::RealtimeSinceStartup();
    // The receiver is made before the bridge call because the answer is addressed to it by name.
    if (Engine::SceneObject* object = Engine::SceneObject::Create(ReceiverName))
    {
        object->AddComponent<StorefrontLocaleReceiver>();
        state.receiver = object;
    }
    try
    {
        Device::StorefrontBridge::getStoreCountry(ReceiverName, "OnStoreCountrySuccess",
                                                  "OnStoreCountryError");
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning(std::string("StorefrontLocale: the store country could not be asked: ") +
                             error.what());
        // Closes the request at once, which spares callers the wait for the timeout.
        Resolve();
    }
}

bool StorefrontLocaleReceiver::IsResolved()
{
    const auto& state = State();
    // The timeout does not set resolved, so a late answer is still taken in. Asked at 12.0 s, the
    // request counts as resolved once the clock is past 17.0 s.
    return state.resolved ||
           (state.requested && Engine::Time::RealtimeSinceStartup() - state.requestTime > RequestTimeout);
}

std::string StorefrontLocaleReceiver::CountryCode()
{
    return State().countryCode;
}

void StorefrontLocaleReceiver::OnStoreCountrySuccess(const std::string& countryCode)
{
    // Stored before Resolve, so whoever sees the request closed by success also finds the code.
    State().countryCode = countryCode;
    Resolve();
}

void StorefrontLocaleReceiver::OnStoreCountryError(const std::string&)
{
    Resolve();
}

bool StorefrontLocaleReceiver::ReceiveHostMessage(std::string_view method, const std::string& data)
{
    if (method == "OnStoreCountrySuccess")
        OnStoreCountrySuccess(data);
    else if (method == "OnStoreCountryError")
        OnStoreCountryError(data);
    else
        return false;
    return true;
}

void StorefrontLocale::Prepare()
{
    StorefrontLocaleReceiver::RequestCountryCode();
}

bool StorefrontLocale::IsReady()
{
    StorefrontLocaleReceiver::RequestCountryCode();
    return StorefrontLocaleReceiver::IsResolved();
}

std::string StorefrontLocale::GetCountryCode()
{
    auto& state = State();
    if (!state.cachedCode.empty())
        return state.cachedCode;
    StorefrontLocaleReceiver::RequestCountryCode();
    const std::string code = StorefrontLocaleReceiver::CountryCode();
    if (!code.empty())
    {
        // Only a real code is cached; an empty one would hide an answer that comes later.
        state.cachedCode = code;
    }
    else if (!state.unresolvedLogged)
    {
        state.unresolvedLogged = true;
        Engine::Log::Warning("StorefrontLocale: the store country was asked for before it was known");
    }
    return code;
}

std::string StorefrontLocale::CountryCodeForLog()
{
    // Reads the cache alone, so a code that has arrived shows up here only after GetCountryCode
    // has fetched it.
    const auto& cached = State().cachedCode;
    return cached.empty() ? "(not resolved)" : cached;
}

bool StorefrontLocale::IsUsa()
{
    // A country not yet known gives false, the same as a foreign one.
    const std::string code = Upper(GetCountryCode());
    return code == "US" || code == "USA";
}
