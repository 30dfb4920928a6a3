/*
 * Freezes what a display adapter shows into a plain value and writes it out as files. TakeSnapshot
 * renders the picture and, in text mode, turns the cells into lines; WriteSnapshotFiles later
 * needs only that value, not the display. WritePalettePng works on a bare image, so it also serves
 * without a snapshot.
 */
#include "host/snapshot.hpp"

#include <cstdio>
#include <fstream>
#include <optional>

#include "host/palette_png.hpp"

namespace host {
namespace {

// One character out for each cell keeps the columns aligned.
char PrintableOf(std::uint8_t character) {
    return character >= 32 && character <= 126 ? static_cast<char>(character) : '?';
}

// Number 7 with "png" gives "/0007.png" after the folder; numbers above 9999 simply grow wider.
std::string NumberedName(const std::string& folder, int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.%s", number, extension);
    return folder + name;
}

// If the file cannot be opened, the stream ignores the output and the result is false.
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
    // In graphics mode both lists of lines stay empty.
    if (!snapshot.textMode) return snapshot;
    static const char kHex[] = "0123456789ABCDEF";
    for (int row = 0; row < kTextRows; ++row) {
        std::string text, attributes;
        for (int column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = CellAt(display, row, column);
            text.push_back(PrintableOf(cell.character));
            // The low four bits come first: attribute 0x1E is written "E1". The top bit is
            // dropped, so 0x9E gives "E1" too.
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
    // The encoder asks for row y and gets a pointer into the image, which is not copied.
    const std::optional<std::string> bytes = PalettePngBytes(
        kScreenWidth, kScreenHeight, kPalette, PngEffort::Fastest,
        [&image](int y) { return image.data() + y * kScreenWidth; });
    if (!bytes) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    // Closing writes out what is still buffered and can fail, so it counts. It stands first so
    // that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

bool WriteSnapshotFiles(const Snapshot& snapshot, const std::string& folder, int number) {
    bool ok = WritePalettePng(snapshot.image, NumberedName(folder, number, "png"));
    if (snapshot.textMode) {
        // The write stands before "&& ok" so that it is still tried after an earlier file failed.
        ok = WriteLines(snapshot.textLines, NumberedName(folder, number, "txt")) && ok;
        ok = WriteLines(snapshot.attributeLines, NumberedName(folder, number, "attr")) && ok;
    }
    return ok;
}

}  // namespace host
