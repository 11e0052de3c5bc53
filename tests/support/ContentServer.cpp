#include "support/ContentServer.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace TestSupport
{
ContentServer::ContentServer() = default;

ContentServer::ContentServer(HttpTestServer::Options options) : _server(options) {}

std::string ContentServer::Root() const
{
    return _server.Url(RootPath);
}

std::string ContentServer::Url(const std::string& relative) const
{
    return Root() + relative;
}

std::string ContentServer::PathOf(const std::string& relative)
{
    return RootPath + relative;
}

void ContentServer::Serve(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    Route(relative, Body(bytes));
}

void ContentServer::Serve(const std::string& relative, const std::string& text)
{
    Route(relative, Body(std::vector<uint8_t>(text.begin(), text.end())));
}

void ContentServer::Route(const std::string& relative, Response response)
{
    _server.Route(PathOf(relative), std::move(response));
}

size_t ContentServer::ServeFolder(const std::filesystem::path& folder)
{
    size_t served = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        if (!it->is_regular_file())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Serve(std::filesystem::relative(it->path(), folder).generic_string(), bytes);
        ++served;
    }
    return served;
}

ContentServer::Response ContentServer::Body(const std::vector<uint8_t>& bytes)
{
    return Response::Bytes(bytes, "application/octet-stream");
}

ContentServer::Response ContentServer::WithoutLength(const std::vector<uint8_t>& bytes)
{
    auto response = Body(bytes);
    response.SendLength = false;
    return response;
}

ContentServer::Response ContentServer::LyingLength(const std::vector<uint8_t>& bytes, int64_t declared)
{
    auto response = Body(bytes);
    response.DeclaredLength = declared;
    return response;
}

ContentServer::Response ContentServer::CutAfter(const std::vector<uint8_t>& bytes, int64_t sent,
                                                bool sendLength)
{
    auto response = Body(bytes);
    response.CutAfter = sent;
    response.SendLength = sendLength;
    return response;
}

ContentServer::Response ContentServer::StallAfter(const std::vector<uint8_t>& bytes, int64_t sent)
{
    auto response = Body(bytes);
    response.HoldAfter = sent;
    return response;
}

ContentServer::Response ContentServer::Status(int32_t status)
{
    return Response::Text("status " + std::to_string(status), status);
}

ContentServer::Response ContentServer::Redirect(const std::string& location)
{
    return Response::Redirect(location);
}
}  // namespace TestSupport
