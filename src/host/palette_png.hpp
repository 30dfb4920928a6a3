#pragma once
// PNG files of palette pictures, encoded in memory: a snapshot and zqtool's
// pictures are the same bytes whether they go to a file or elsewhere.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/colour.hpp"

namespace host {

using PngPalette = std::array<platform::Rgb, 16>;

// How hard zlib works: snapshots are taken at every wait of a scripted run,
// where the fastest level halves the time and the file stays small.
enum class PngEffort { Fastest, Default };

// A picture of width x height palette numbers (0..15), row after row, as a
// 16-colour palette PNG; rows(y) gives row y. Nothing when libpng failed
// (it says nothing on standard error).
template <typename Rows>
std::optional<std::string> PalettePngBytes(int width, int height, const PngPalette& palette,
                                           PngEffort effort, Rows rows);

// The same with the rows as one function pointer, for the template above.
using RowSource = const std::uint8_t* (*)(const void* context, int y);
std::optional<std::string> EncodePalettePng(int width, int height, const PngPalette& palette,
                                            PngEffort effort, RowSource rows, const void* context);

template <typename Rows>
std::optional<std::string> PalettePngBytes(int width, int height, const PngPalette& palette,
                                           PngEffort effort, Rows rows) {
    return EncodePalettePng(
        width, height, palette, effort,
        [](const void* context, int y) { return (*static_cast<const Rows*>(context))(y); }, &rows);
}

}  // namespace host
