#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace IO
{
enum class HttpMethod : int32_t
{
    Get = 0,
    Post = 1,
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What to send. Only http and https addresses are fetched, redirects included.
struct HttpRequest
{
    // Bodies kept in memory stop here unless the request says otherwise.
    static constexpr std::size_t DefaultMaxBodySize = 64u * 1024u * 1024u;
    // A transfer that receives nothing for this long fails as stalled.
    static constexpr double DefaultStallSeconds = 60;

    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    HttpHeaders Headers;
    // Sent with a POST.
    std::vector<uint8_t> Body;
    // When set, a successful body is written to this file (created or replaced as the transfer
    // starts) instead of memory. The client never deletes it; a failed transfer may leave part of
    // a body there.
    std::filesystem::path DownloadFile;
    // Whole-transfer limit in real seconds of the engine clock; 0 for none.
    double TimeoutSeconds = 0;
    // Fails the transfer when no bytes (response head, body, or request body going out) have moved
    // for this many real seconds of the engine clock; 0 for none. Judged by bytes, so a body
    // without a length, whose progress fraction never moves, does not stall while it arrives.
    double StallSeconds = DefaultStallSeconds;
    // Limit of a body kept in memory (the decoded size, so a compressed body can't expand past it).
    std::size_t MaxBodySize = DefaultMaxBodySize;
    // Limit of a body written to DownloadFile (decoded size): more fails the transfer as TooLarge
    // before the extra bytes are written. -1 for none.
    int64_t MaxFileSize = -1;

    static HttpRequest Get(std::string url)
    {
        HttpRequest request;
        request.Url = std::move(url);
        return request;
    }
    static HttpRequest Post(std::string url, std::vector<uint8_t> body, HttpHeaders headers = {})
    {
        HttpRequest request;
        request.Method = HttpMethod::Post;
        request.Url = std::move(url);
        request.Body = std::move(body);
        request.Headers = std::move(headers);
        return request;
    }
};
}  // namespace IO
