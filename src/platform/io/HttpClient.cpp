#include "platform/io/HttpClient.h"

#include <curl/curl.h>

#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/HttpCurlTransport.h"
#include "platform/io/HttpTransport.h"

namespace IO
{
namespace
{
// Pumps the client once a frame, in the update phase, so that routines waiting for a transfer
// resume in the same frame.
class HttpPump final : public Engine::Component
{
protected:
    void Update() override { HttpClient::Pump(); }
};

struct ClientState
{
    std::shared_ptr<HttpTransport> transport;
    Engine::Ref<HttpPump> pump;
};

ClientState& State()
{
    static ClientState* state = new ClientState;
    return *state;
}

STATIC_STATE_RESET(HttpClient,
                   []
                   {
                       auto& state = State();
                       if (auto transport = std::exchange(state.transport, nullptr))
                           transport->AbortAll();
                       state.pump = nullptr;
                   });

void EnsurePump()
{
    auto& state = State();
    if (state.pump)
        return;
    if (auto* object = Engine::SceneObject::Create("HttpClient"))
        state.pump = object->AddComponent<HttpPump>();
}

struct ParsedUrl
{
    std::string absolute;
    std::string scheme;
};

std::optional<ParsedUrl> ParseUrl(std::string_view text)
{
    // curl_url_set reads a C string: an embedded NUL would cut the address.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    CURLU* url = curl_url();
    if (!url)
        return std::nullopt;
    std::optional<ParsedUrl> result;
    const std::string owned(text);
    if (curl_url_set(url, CURLUPART_URL, owned.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE) == CURLUE_OK)
    {
        char* absolute = nullptr;
        char* scheme = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &absolute, 0) == CURLUE_OK &&
            curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
            result = ParsedUrl{absolute, scheme};
        curl_free(absolute);
        curl_free(scheme);
    }
    curl_url_cleanup(url);
    return result;
}
}  // namespace

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request)
{
    EnsurePump();
    return Transport().Send(std::move(request));
}

std::shared_ptr<HttpTransfer> HttpClient::Get(std::string url)
{
    return Send(HttpRequest::Get(std::move(url)));
}

std::shared_ptr<HttpTransfer> HttpClient::Post(std::string url, std::vector<uint8_t> body,
                                               HttpHeaders headers)
{
    return Send(HttpRequest::Post(std::move(url), std::move(body), std::move(headers)));
}

HttpTransport& HttpClient::Transport()
{
    auto& state = State();
    if (!state.transport)
        state.transport = std::make_shared<HttpCurlTransport>();
    return *state.transport;
}

void HttpClient::SetTransport(std::shared_ptr<HttpTransport> transport)
{
    auto previous = std::exchange(State().transport, std::move(transport));
    if (previous)
        previous->AbortAll();
}

void HttpClient::Pump()
{
    // Keeps the transport alive should a callback replace it.
    if (auto transport = State().transport)
        transport->Pump();
}

void HttpClient::WaitForActivity(std::chrono::milliseconds timeout)
{
    if (auto transport = State().transport)
        transport->WaitForActivity(timeout);
}

std::optional<std::string> HttpClient::AbsoluteUrl(std::string_view text)
{
    auto parsed = ParseUrl(text);
    if (!parsed)
        return std::nullopt;
    return std::move(parsed->absolute);
}

bool HttpClient::IsFetchable(std::string_view url)
{
    auto parsed = ParseUrl(url);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https");
}
}  // namespace IO
