// A TrueType face without its hinting: a small face built byte by byte, its
// damaged variants, and DejaVu Sans as Debian installs it.
#include "tool/plain_face.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using tool::PlainTrueType;

// High byte first, the byte order of every number in a TrueType file: 0x0102 is written as 01 02.
void Put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value >> 8 & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
}
void Put32(std::string& bytes, std::uint32_t value) {
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}
// The casts to unsigned char matter where char is signed: 0xB0 would otherwise widen to 0xFFFFFFB0
// and flood the upper bits. Nothing checks the length, so the caller must know that at + 1 lies
// within the string.
std::uint32_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    return U16(bytes, at) << 16 | U16(bytes, at + 2);
}

// The tables of a face by tag, as its directory gives them.
std::map<std::string, std::string> TablesOf(const std::string& face) {
    std::map<std::string, std::string> tables;
    const std::size_t count = U16(face, 4);
    for (std::size_t record = 0; record < count; ++record) {
        // The directory starts after a 12-byte header, 16 bytes a record: the tag, a checksum that
        // is skipped here, then the offset from the start of the face and the length.
        const std::size_t at = 12 + 16 * record;
        tables[face.substr(at, 4)] = face.substr(U32(face, at + 8), U32(face, at + 12));
    }
    return tables;
}

// Lays out a whole face from its tables: header, directory, then the tables end to end without
// padding and with zero checksums. Both loops walk the same map, so the offsets summed in the
// first match the order of the bytes appended in the second, and the records come out sorted by
// tag.
std::string Face(const std::map<std::string, std::string>& tables) {
    std::string face;
    Put32(face, 0x00010000);
    Put16(face, static_cast<std::uint32_t>(tables.size()));
    Put16(face, 0);  // the search fields, which nothing here reads
    Put16(face, 0);
    Put16(face, 0);
    // The first table begins right after the directory: with the seven tables of the small face,
    // at 12 + 16 * 7 = 124.
    std::size_t offset = 12 + 16 * tables.size();
    for (const auto& [tag, bytes] : tables) {
        face += tag;
        Put32(face, 0);
        Put32(face, static_cast<std::uint32_t>(offset));
        Put32(face, static_cast<std::uint32_t>(bytes.size()));
        offset += bytes.size();
    }
    for (const auto& [tag, bytes] : tables) face += bytes;
    return face;
}

// A triangle with four bytes of instructions, then a glyph made of it moved
// by (1, 2) whose own instructions follow its one component.
const std::string kInstructions = "\xB0\x01\x2F\x2F";
// The eight bytes after the triangle's instructions. With the instructions gone they are expected
// unchanged at offset 14 instead of 18.
const std::string kTrianglePoints = std::string("\x01\x01\x01", 3) + "\x0A\x14\x1E" + "\x05\x0F";

std::string Triangle() {
    std::string glyph;
    Put16(glyph, 1);  // one contour
    // The bounding box, which completes the ten-byte header that simple and composite glyphs
    // share.
    for (int i = 0; i < 4; ++i) Put16(glyph, 10);
    Put16(glyph, 2);  // its last point
    Put16(glyph, static_cast<std::uint32_t>(kInstructions.size()));
    glyph += kInstructions + kTrianglePoints;
    // 12 bytes up to the instruction count, 2 for the count, 4 of instructions and 8 of points
    // make 26. Padding to 28 adds trailing zeros, and the length must stay even because short
    // offsets are stored halved.
    glyph.resize(28, '\0');
    return glyph;
}

std::string Composite() {
    std::string glyph;
    Put16(glyph, 0xFFFF);  // -1: made of others
    for (int i = 0; i < 4; ++i) Put16(glyph, 10);
    Put16(glyph, 0x0100 | 0x0002);  // instructions follow; offsets as bytes
    Put16(glyph, 0);                // the triangle
    glyph += "\x01\x02";
    Put16(glyph, static_cast<std::uint32_t>(kInstructions.size()));
    glyph += kInstructions;
    return glyph;
}

// Two glyphs need three offsets, the last marking the end of the second. The glyphs are 28 and 22
// bytes long, so the bounds 0, 28 and 50 are stored as 0, 14 and 25.
std::map<std::string, std::string> SmallFace() {
    std::string head(54, '\0');  // short offsets
    std::string maxp;
    Put32(maxp, 0x00010000);
    Put16(maxp, 2);
    std::string loca;
    for (std::size_t offset :
         {std::size_t{0}, Triangle().size(), Triangle().size() + Composite().size()})
        Put16(loca, static_cast<std::uint32_t>(offset / 2));
    return {{"cvt ", std::string(6, '\x11')},
            {"fpgm", kInstructions},
            {"glyf", Triangle() + Composite()},
            {"head", head},
            {"loca", loca},
            {"maxp", maxp},
            {"prep", kInstructions}};
}

TEST(PlainFace, LeavesOutTheHintingTablesAndEachGlyphsInstructionsAndKeepsTheRest) {
    const std::map<std::string, std::string> original = SmallFace();
    const std::optional<std::string> plain = PlainTrueType(Face(original));
    ASSERT_TRUE(plain.has_value());
    std::map<std::string, std::string> tables = TablesOf(*plain);
    EXPECT_EQ(tables.size(), 4u);
    for (const char* tag : {"head", "loca", "maxp"})
        EXPECT_EQ(tables[tag], original.at(tag)) << tag;
    // Asked with count, since operator[] would insert the missing tag and make it look present.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) EXPECT_EQ(tables.count(tag), 0u) << tag;
    EXPECT_EQ(U16(*plain, 4), 4u);
    // The largest power of two within four tables is 4: 4 * 16 = 64, its logarithm is 2, and 4 *
    // 16 - 64 leaves 0.
    EXPECT_EQ(U16(*plain, 6), 64u);  // the search fields for four tables
    EXPECT_EQ(U16(*plain, 8), 2u);
    EXPECT_EQ(U16(*plain, 10), 0u);

    // Each glyph where it was, as long, its outline moved up over the
    // instructions and zeros after it.
    const std::string& glyf = tables["glyf"];
    ASSERT_EQ(glyf.size(), original.at("glyf").size());
    const std::string triangle = glyf.substr(0, 28);
    EXPECT_EQ(triangle.substr(0, 12), Triangle().substr(0, 12));
    EXPECT_EQ(U16(triangle, 12), 0u);
    EXPECT_EQ(triangle.substr(14, kTrianglePoints.size()), kTrianglePoints);
    EXPECT_EQ(triangle.substr(14 + kTrianglePoints.size()),
              std::string(28 - 14 - kTrianglePoints.size(), '\0'));
    const std::string composite = glyf.substr(28);
    EXPECT_EQ(U16(composite, 10), 0x0002u);  // no instructions follow
    EXPECT_EQ(composite.substr(12, 4), Composite().substr(12, 4));
    // The instruction count and its four bytes, 16 to 21, are cleared; the glyph keeps its 22
    // bytes, which is why loca can stay as it was.
    EXPECT_EQ(composite.substr(16), std::string(composite.size() - 16, '\0'));
}

TEST(PlainFace, RefusesAFaceItCannotRead) {
    const std::string whole = Face(SmallFace());
    std::map<std::string, std::string> longInstructions = SmallFace();
    // The high byte of the count, which turns 4 into 0x4004, or 16388, in a glyph of 28 bytes.
    longInstructions["glyf"][12] = '\x40';  // more instructions than the glyph holds
    std::map<std::string, std::string> pastGlyf = SmallFace();
    // The low byte of the last offset: 0x7F doubled is 254, while the glyphs end at 50.
    pastGlyf["loca"][5] = '\x7F';  // the composite ends past the glyphs
    std::map<std::string, std::string> shortComposite = SmallFace();
    // Leaves the composite 14 bytes, its header, flags and glyph index, without the two offset
    // bytes its flags promise. The last offset is lowered to match, so that only the component is
    // at fault.
    shortComposite["glyf"].resize(28 + 14);
    shortComposite["loca"][5] = static_cast<char>((28 + 14) / 2);
    std::map<std::string, std::string> noLoca = SmallFace();
    noLoca.erase("loca");
    const std::map<std::string, std::string> cases = {
        {"empty", ""},
        {"a CFF face", "OTTO" + whole.substr(4)},
        {"a cut directory", whole.substr(0, 40)},
        {"instructions past the glyph", Face(longInstructions)},
        {"a glyph past the glyphs", Face(pastGlyf)},
        {"a component cut short", Face(shortComposite)},
        {"no glyph offsets", Face(noLoca)},
    };
    for (const auto& [name, face] : cases) EXPECT_FALSE(PlainTrueType(face).has_value()) << name;
}

TEST(PlainFace, DejaVuSansKeepsEveryOutlineAndLosesEveryInstruction) {
    const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "apt-get install fonts-dejavu-core";
    std::ifstream in(file, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), {}};
    const std::optional<std::string> plain = PlainTrueType(original);
    ASSERT_TRUE(plain.has_value());
    std::map<std::string, std::string> before = TablesOf(original), after = TablesOf(*plain);
    ASSERT_GT(before.count("fpgm") + before.count("prep") + before.count("cvt "), 0u);
    // Exactly three tables fewer, so the installed face has to carry all of cvt, fpgm and prep.
    EXPECT_EQ(after.size() + 3, before.size());
    for (const auto& [tag, bytes] : after) {
        if (tag == "glyf") continue;
        EXPECT_EQ(bytes, before[tag]) << tag;
    }
    const std::string &loca = after["loca"], &was = before["glyf"], &is = after["glyf"];
    const bool longOffsets = U16(after["head"], 50) != 0;
    const std::size_t glyphs = U16(after["maxp"], 4);
    std::size_t hinted = 0;
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        // Short offsets are stored halved, long ones as they are. The loca of the plain face
        // serves both versions, having just been compared with the original.
        const std::size_t from = longOffsets ? U32(loca, 4 * glyph) : 2 * U16(loca, 2 * glyph);
        const std::size_t to = longOffsets ? U32(loca, 4 * glyph + 4)
                                           : 2 * U16(loca, 2 * glyph + 2);
        // Empty glyphs have no outline to compare, and a negative contour count marks a composite,
        // whose layout the steps below do not fit; the small face covers that case.
        if (from == to || static_cast<std::int16_t>(U16(was, from)) < 0) continue;
        // The count follows the header and one two-byte end point per contour: at 12 for a single
        // contour.
        const std::size_t lengthAt = from + 10 + 2 * U16(was, from);
        const std::size_t length = U16(was, lengthAt);
        ASSERT_EQ(is.substr(from, lengthAt - from), was.substr(from, lengthAt - from)) << glyph;
        ASSERT_EQ(U16(is, lengthAt), 0u) << glyph;
        // The outline and any padding have moved up by length bytes. In the triangle, ten bytes
        // from 14 would be compared with ten from 18.
        ASSERT_EQ(is.substr(lengthAt + 2, to - lengthAt - 2 - length),
                  was.substr(lengthAt + 2 + length, to - lengthAt - 2 - length))
            << glyph;
        hinted += length > 0;
    }
    // Without this the loop could pass on a face with no glyph instructions, where nothing has to
    // move.
    EXPECT_GT(hinted, 500u);  // DejaVu Sans hints a thousand of its glyphs
}

}  // namespace
