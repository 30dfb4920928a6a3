#include "host/palette_png.hpp"

#include <png.h>

#include <csetjmp>

namespace host {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// A failure is told by the result alone: nothing goes to standard error.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Whether the whole picture went into bytes; on libpng's failure it jumps
// back here, with nothing of this frame changed since.
bool Encode(png_structp png, png_infop info, int width, int height, const PngPalette& palette,
            PngEffort effort, RowSource rows, const void* context, std::string* bytes) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, bytes, Append, NoFlush);
    png_set_compression_level(png, effort == PngEffort::Fastest ? 1 : 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, colours, 16);
    // Every pixel is a colour of the sixteen (the painter keeps four bits):
    // libpng's scan of each row for an index beyond them finds nothing.
    png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rows(context, y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<std::string> EncodePalettePng(int width, int height, const PngPalette& palette,
                                            PngEffort effort, RowSource rows, const void* context) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png != nullptr && info != nullptr &&
                    Encode(png, info, width, height, palette, effort, rows, context, &bytes);
    png_destroy_write_struct(&png, &info);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace host
