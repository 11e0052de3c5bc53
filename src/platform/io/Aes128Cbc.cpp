#include "platform/io/Aes128Cbc.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace IO
{
namespace
{
struct ContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

Context NewContext()
{
    Context context(EVP_CIPHER_CTX_new());
    if (!context)
        throw std::bad_alloc();
    return context;
}

bool FitsInt(size_t size)
{
    return size <= static_cast<size_t>(std::numeric_limits<int>::max()) - Aes128Cbc::BlockSize;
}
}  // namespace

std::vector<uint8_t> Aes128Cbc::Encrypt(const Key& key, const Iv& iv, std::span<const uint8_t> plain)
{
    if (!FitsInt(plain.size()))
        throw std::length_error("AES input too large");
    Context context = NewContext();
    std::vector<uint8_t> out(plain.size() + BlockSize);
    int written = 0;
    int last = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw std::runtime_error("AES encryption failed");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::optional<std::vector<uint8_t>> Aes128Cbc::Decrypt(const Key& key, const Iv& iv,
                                                       std::span<const uint8_t> cipher)
{
    if (cipher.empty() || cipher.size() % BlockSize != 0 || !FitsInt(cipher.size()))
        return std::nullopt;
    Context context = NewContext();
    std::vector<uint8_t> out(cipher.size() + BlockSize);
    int written = 0;
    int last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, cipher.data(),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}
}  // namespace IO
