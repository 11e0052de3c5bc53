#include "platform/engine/Texture2D.h"

#include <png.h>
// jpeglib.h needs the standard C declarations before it.
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <new>

namespace Engine
{
namespace
{
// A decode's results, kept outside the frame that calls setjmp: a longjmp out of libpng or
// libjpeg must not skip a destructor.
struct Decoded
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    std::vector<ImageText> texts;
};

bool WithinLimits(uint64_t width, uint64_t height)
{
    return width >= 1 && height >= 1 && width <= static_cast<uint64_t>(Texture2D::MaxSide) &&
           height <= static_cast<uint64_t>(Texture2D::MaxSide) &&
           width * height <= static_cast<uint64_t>(Texture2D::MaxPixels);
}

// ---- PNG ----

struct PngSource
{
    const uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->size - source->offset < length)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Only plain C objects live here; everything that owns memory is in `out`.
bool DecodePng(const uint8_t* data, std::size_t size, Decoded& out)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, PngRead);
    png_set_user_limits(png, Texture2D::MaxSide, Texture2D::MaxSide);
    // Ancillary chunks (text, profiles) are small; a huge one is an attack.
    png_set_chunk_malloc_max(png, 1024 * 1024);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!WithinLimits(width, height))
        png_error(png, "too large");
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected row size");
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    out.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        out.rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, out.rows.data());
    png_read_end(png, info);
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i)
    {
        const std::size_t length =
            text[i].compression >= PNG_ITXT_COMPRESSION_NONE ? text[i].itxt_length : text[i].text_length;
        out.texts.push_back(
            {text[i].key ? text[i].key : "", std::string(text[i].text ? text[i].text : "", length)});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct PngTarget
{
    std::vector<uint8_t>* bytes;
    std::vector<png_text> texts;
    std::vector<const uint8_t*> rows;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
    try
    {
        target->bytes->insert(target->bytes->end(), data, data + length);
    }
    catch (const std::bad_alloc&)
    {
        png_error(png, "out of memory");
    }
}

void PngFlush(png_structp) {}

bool EncodePng(int32_t width, int32_t height, PngTarget& target)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &target, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!target.texts.empty())
        png_set_text(png, info, target.texts.data(), static_cast<int>(target.texts.size()));
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(target.rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG ----

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegMessage(j_common_ptr) {}

bool IsJpeg(const uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const uint8_t* data, std::size_t size, Decoded& out)
{
    if (!IsJpeg(data, size))
        return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegMessage;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Bounds the coefficient buffers of a progressive image.
    info.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !WithinLimits(info.image_width, info.image_height))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    if (!WithinLimits(width, height) || info.output_components != 4)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    while (info.output_scanline < height)
    {
        JSAMPROW row = out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0)
{
}

Texture2D::Texture2D(int32_t width, int32_t height, std::vector<uint8_t> rgba) : Texture2D(width, height)
{
    rgba.resize(_pixels.size(), 0);
    _pixels = std::move(rgba);
}

std::array<uint8_t, 4> Texture2D::GetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {0, 0, 0, 0};
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
    return {_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]};
}

bool Texture2D::LoadImage(const uint8_t* data, std::size_t size, std::vector<ImageText>* texts)
{
    if (!data || size == 0)
        return false;
    Decoded decoded;
    if (!DecodePng(data, size, decoded))
    {
        decoded = Decoded();
        if (!DecodeJpeg(data, size, decoded))
            return false;
    }
    _width = decoded.width;
    _height = decoded.height;
    _pixels = std::move(decoded.pixels);
    if (texts)
        *texts = std::move(decoded.texts);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(const std::vector<ImageText>& texts) const
{
    std::vector<uint8_t> bytes;
    PngTarget target{&bytes, {}, {}};
    for (const auto& text : texts)
    {
        if (text.Key.empty() || text.Key.size() > 79)
            return {};
        png_text entry{};
        entry.compression = PNG_ITXT_COMPRESSION_NONE;
        entry.key = const_cast<char*>(text.Key.c_str());
        entry.text = const_cast<char*>(text.Text.c_str());
        entry.itxt_length = text.Text.size();
        target.texts.push_back(entry);
    }
    target.rows.resize(static_cast<std::size_t>(_height));
    for (int32_t y = 0; y < _height; ++y)
        target.rows[static_cast<std::size_t>(y)] =
            _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) * 4;
    if (!EncodePng(_width, _height, target))
        return {};
    return bytes;
}
}  // namespace Engine
