// The stroked faces are read by our own .jhf reader, so that a build without
// the Hershey font library (the web page) draws the same strokes.
#include "platform/stroked_font.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" {
#include <hersheyfont.h>
}

namespace {

using platform::StrokedFont;
using platform::StrokedGlyph;

// Binary mode hands line ends to the reader unchanged. A file that can't be opened gives an empty
// string, which ReadJhfFont refuses.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The font library serves as the reference: both readers load the same four faces and must agree
// on each of the 256 character codes, including codes that draw nothing.
TEST(StrokedFontTest, EveryGlyphOfTheFourFacesIsTheFontLibrarysGlyph) {
    for (const char* name : {"rowmant", "rowmans", "futural", "gothiceng"}) {
        SCOPED_TRACE(name);
        hershey_font* library = hershey_font_load(name);
        ASSERT_NE(library, nullptr);
        const auto ours = platform::ReadJhfFont(
            FileText(std::string(platform::kStrokedFontFolder) + "/" + name + ".jhf"));
        ASSERT_TRUE(ours.has_value());
        int drawn = 0;
        for (int c = 0; c < 256; ++c) {
            SCOPED_TRACE(c);
            const hershey_glyph& expected = library->glyphs[c];
            const StrokedGlyph& glyph = ours->glyphs[c];
            EXPECT_EQ(glyph.width, expected.width);
            // This has to be an ASSERT, because the loop below indexes our vector while it walks
            // the library's linked list; equal counts keep p in range. The vertex count is checked
            // the same way before v is used.
            ASSERT_EQ(glyph.paths.size(), expected.npaths);
            std::size_t p = 0;
            for (const hershey_path* path = expected.paths; path != nullptr;
                 path = path->next, ++p) {
                ASSERT_EQ(glyph.paths[p].size(), path->nverts);
                for (unsigned v = 0; v < path->nverts; ++v) {
                    EXPECT_EQ(glyph.paths[p][v].x, path->verts[v].x);
                    EXPECT_EQ(glyph.paths[p][v].y, path->verts[v].y);
                }
            }
            drawn += glyph.paths.empty() ? 0 : 1;
        }
        EXPECT_GE(drawn, 94);  // every printable character but the space
        hershey_font_free(library);
    }
}

// The count in the header, not the line end, says where a glyph stops. One break here falls
// between two coordinate pairs, another just before the pen-up pair " R", so that line starts with
// a blank that belongs to the data. CR LF, plain LF and a missing last line end are mixed in as
// well.
TEST(StrokedFontTest, AWrappedLineReadsAsTheWholeLine) {
    const std::string whole = "  699  1JZ\n  714  9MWRFRT RRYQZR[SZRY\n  717  6JZNFNM RVFVM\n";
    const std::string wrapped =
        "  699  1JZ\r\n  714  9MWRFRT RRY\nQZR[SZRY\r\n  717  6JZNFNM\n RVFVM";
    const auto a = platform::ReadJhfFont(whole);
    const auto b = platform::ReadJhfFont(wrapped);
    ASSERT_TRUE(a && b);
    // Both glyphs hold one pen-up pair, which splits their strokes into two paths.
    for (int c : {'!', '"'}) {
        EXPECT_EQ(a->glyphs[c].width, b->glyphs[c].width);
        ASSERT_EQ(a->glyphs[c].paths.size(), 2u);
        ASSERT_EQ(b->glyphs[c].paths.size(), 2u);
        for (std::size_t p = 0; p < 2; ++p) {
            ASSERT_EQ(a->glyphs[c].paths[p].size(), b->glyphs[c].paths[p].size());
            for (std::size_t v = 0; v < a->glyphs[c].paths[p].size(); ++v) {
                EXPECT_EQ(a->glyphs[c].paths[p][v].x, b->glyphs[c].paths[p][v].x);
                EXPECT_EQ(a->glyphs[c].paths[p][v].y, b->glyphs[c].paths[p][v].y);
            }
        }
    }
    // The first glyph is the space; "!" a stem from 21 down to 7 above the baseline.
    EXPECT_EQ(a->glyphs[' '].width, 16);
    EXPECT_TRUE(a->glyphs[' '].paths.empty());
    EXPECT_EQ(a->glyphs['!'].width, 10);
    EXPECT_EQ(a->glyphs['!'].paths[0][0].x, 5);
    EXPECT_EQ(a->glyphs['!'].paths[0][0].y, 21);
    EXPECT_EQ(a->glyphs['!'].paths[0][1].y, 7);
}

TEST(StrokedFontTest, ADamagedFaceIsRefusedWithoutReadingPastItsEnd) {
    // In order: no text, blank lines alone, one character short, pairs missing after the sides, a
    // letter in the glyph number, a blank glyph number, a count of zero, and coordinates that are
    // control characters.
    for (const char* text :
         {"", "\n\n", "  714  9MWRFRT RRYQZR[SZR", "  714  9MW", "  7x4  9MWRFRT",
          "       9MWRFRT RRYQZR[SZRY", "  714  0", "  714  2MW\x01\x02"}) {
        EXPECT_FALSE(platform::ReadJhfFont(text).has_value()) << '"' << text << '"';
    }
}

// Loading is all or nothing: one bad face leaves fonts null, and failure carries the bare file
// name without its folder.
TEST(StrokedFontTest, AMissingOrDamagedFontFileNamesTheFile) {
    const auto missing = platform::LoadStrokedFonts("/nonexistent-zqgraph-fonts");
    EXPECT_EQ(missing.fonts, nullptr);
    EXPECT_EQ(missing.failure, "Font file not found (rowmant.jhf)");

    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zq-fonts-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name : {"rowmant", "rowmans", "futural", "gothiceng"}) {
        fs::copy_file(fs::path(platform::kStrokedFontFolder) / (std::string(name) + ".jhf"),
                      folder / (std::string(name) + ".jhf"), fs::copy_options::overwrite_existing);
    }
    // The untouched copies must load first, so that the failure below can come only from the
    // overwritten file.
    EXPECT_NE(platform::LoadStrokedFonts(folder.string()).fonts, nullptr);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. The second glyph promises nine pairs and holds two.
    std::ofstream(folder / "futural.jhf", std::ios::binary) << "  699  1JZ\n  714  9MWRF";
    const auto damaged = platform::LoadStrokedFonts(folder.string());
    EXPECT_EQ(damaged.fonts, nullptr);
    EXPECT_EQ(damaged.failure, "Font file damaged (futural.jhf)");
    fs::remove_all(folder);
}

}  // namespace
