#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1,
    Mirror = 2,
    MirrorOnce = 3,
};

// A text chunk of a PNG file: a keyword (1 to 79 Latin-1 characters) and UTF-8 text.
struct ImageText
{
    std::string Key;
    std::string Text;
};

// A texture as state: a name, a size, RGBA pixels with 8 bits a channel (rows from the top, as
// image files keep them) and a wrap mode. Nothing is drawn. Images are decoded with libpng and
// libjpeg and encoded as PNG with libpng.
class Texture2D
{
public:
    // Decoded images larger than this, per side or in all, are refused: a small file must not
    // expand into any amount of memory.
    static constexpr int32_t MaxSide = 8192;
    static constexpr int64_t MaxPixels = 4096 * 4096;

    // Every pixel transparent black; a size below 1 counts as 1.
    explicit Texture2D(int32_t width = 2, int32_t height = 2);
    // RGBA pixels, 4 * width * height bytes (missing bytes read as 0, extra ones are dropped).
    Texture2D(int32_t width, int32_t height, std::vector<uint8_t> rgba);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // RGBA of the pixel at column x of row y (0: the top row); transparent black outside.
    std::array<uint8_t, 4> GetPixel(int32_t x, int32_t y) const;

    // Replaces size and pixels with the PNG or JPEG image in the bytes. False, and the texture
    // unchanged, for anything else, a damaged image or one over the limits. `texts`, when given,
    // receives the text chunks of a PNG.
    bool LoadImage(const uint8_t* data, std::size_t size, std::vector<ImageText>* texts = nullptr);
    bool LoadImage(const std::vector<uint8_t>& bytes, std::vector<ImageText>* texts = nullptr)
    {
        return LoadImage(bytes.data(), bytes.size(), texts);
    }

    // The texture as a PNG file (RGBA, 8 bits), with the text chunks given (written as
    // uncompressed international text, before the image data). Empty when encoding fails or a
    // keyword is not 1 to 79 characters.
    std::vector<uint8_t> EncodeToPNG(const std::vector<ImageText>& texts = {}) const;

private:
    std::string _name;
    int32_t _width;
    int32_t _height;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    std::vector<uint8_t> _pixels;
};
}  // namespace Engine
