#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace BundleCaching
{
// The address of one bundle: its URL relative to a content root, and that root. The download
// address is the root followed directly by the relative URL. Empty texts stand for none.
class IBundleUrl
{
public:
    virtual ~IBundleUrl() = default;
    virtual std::string Url() const = 0;
    virtual std::string UrlRoot() const = 0;
    // The bundle's size in bytes as a file list gives it; -1 when no list names the bundle.
    // A download of a bundle with a size must bring exactly that many bytes.
    virtual int64_t Size() const { return -1; }
};

// The plain address, with settable parts.
class BundleUrl : public IBundleUrl
{
public:
    BundleUrl() = default;
    BundleUrl(std::string url, std::string urlRoot, int64_t size = -1)
        : _url(std::move(url)), _urlRoot(std::move(urlRoot)), _size(size)
    {
    }

    std::string Url() const override { return _url; }
    void SetUrl(std::string url) { _url = std::move(url); }
    std::string UrlRoot() const override { return _urlRoot; }
    void SetUrlRoot(std::string urlRoot) { _urlRoot = std::move(urlRoot); }
    int64_t Size() const override { return _size; }
    void SetSize(int64_t size) { _size = size; }

private:
    std::string _url;
    std::string _urlRoot;
    int64_t _size = -1;
};
}  // namespace BundleCaching
