#include "host/snapshot.hpp"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace host {
namespace {

char PrintableOf(std::uint8_t character) {
    return character >= 32 && character <= 126 ? static_cast<char>(character) : '?';
}

std::string NumberedName(const std::string& folder, int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.%s", number, extension);
    return folder + name;
}

bool WriteLines(const std::vector<std::string>& lines, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
    return static_cast<bool>(out);
}

}  // namespace

Snapshot TakeSnapshot(const platform::DisplayAdapter& display) {
    using namespace platform;
    Snapshot snapshot;
    snapshot.image = RenderImage(display);
    snapshot.textMode = display.mode == DisplayMode::Text;
    snapshot.cursorRow = display.cursorRow;
    snapshot.cursorColumn = display.cursorColumn;
    if (!snapshot.textMode) return snapshot;
    static const char kHex[] = "0123456789ABCDEF";
    for (int row = 0; row < kTextRows; ++row) {
        std::string text, attributes;
        for (int column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = CellAt(display, row, column);
            text.push_back(PrintableOf(cell.character));
            attributes.push_back(kHex[cell.attribute & 0x0F]);
            attributes.push_back(kHex[(cell.attribute >> 4) & 0x07]);
        }
        snapshot.textLines.push_back(text);
        snapshot.attributeLines.push_back(attributes);
    }
    return snapshot;
}

bool WritePalettePng(const platform::Image& image, const std::string& path) {
    using namespace platform;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // A snapshot is taken at every wait of a scripted run: the fastest
        // compression halves the time, and the file stays a few kilobytes.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[16];
        for (int i = 0; i < 16; ++i) {
            colours[i] = png_color{kPalette[i].red, kPalette[i].green, kPalette[i].blue};
        }
        png_set_PLTE(png, info, colours, 16);
        png_write_info(png, info);
        for (int y = 0; y < kScreenHeight; ++y) {
            png_write_row(png, image.data() + y * kScreenWidth);
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

bool WriteSnapshotFiles(const Snapshot& snapshot, const std::string& folder, int number) {
    bool ok = WritePalettePng(snapshot.image, NumberedName(folder, number, "png"));
    if (snapshot.textMode) {
        ok = WriteLines(snapshot.textLines, NumberedName(folder, number, "txt")) && ok;
        ok = WriteLines(snapshot.attributeLines, NumberedName(folder, number, "attr")) && ok;
    }
    return ok;
}

}  // namespace host
