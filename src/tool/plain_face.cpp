/*
 * Strips the hinting from a TrueType face and leaves its outlines as they are. PlainTrueType
 * checks the header and the table directory, has PlainGlyphs empty the instructions of each glyph
 * in place, then drops the hinting tables' records from the directory. No byte is added or
 * removed, so the offsets in the directory and in loca stay valid throughout. Any malformed part
 * ends the work with nothing returned, and the half-changed copy is dropped.
 */
#include "tool/plain_face.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tool {
namespace {

// TrueType numbers are big-endian. The casts to unsigned char keep a byte above 0x7F from being
// sign-extended into the other half. Callers make sure that both bytes lie within the face.
std::uint16_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value >> 8 & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

struct Table {
    std::size_t offset = 0, length = 0;
};

constexpr std::size_t kDirectory = 12;  // the table records start here
constexpr std::size_t kRecord = 16;     // tag, checksum, offset, length

std::string_view TagAt(const std::string& face, std::size_t record) {
    return std::string_view(face).substr(kDirectory + kRecord * record, 4);
}

std::optional<Table> FindTable(const std::string& face, std::size_t tables, std::string_view tag) {
    for (std::size_t record = 0; record < tables; ++record) {
        if (TagAt(face, record) != tag) continue;
        const std::size_t at = kDirectory + kRecord * record;
        const Table table{U32(face, at + 8), U32(face, at + 12)};
        // The length is compared with what remains after the offset, as a sum of the two could
        // overflow where size_t has 32 bits. A table reaching past the end counts as missing.
        if (table.offset > face.size() || table.length > face.size() - table.offset)
            return std::nullopt;
        return table;
    }
    return std::nullopt;
}

// A simple glyph from start to end: its contours' ends, the instructions'
// length and the instructions, then flags and points.
bool PlainSimpleGlyph(std::string& face, std::size_t start, std::size_t end, std::size_t contours) {
    // Ten header bytes come first, then two for each contour's end: with 2 contours the length is
    // at start + 14.
    const std::size_t lengthAt = start + 10 + 2 * contours;
    if (lengthAt + 2 > end) return false;
    const std::size_t length = U16(face, lengthAt);
    const std::size_t rest = lengthAt + 2 + length;
    if (rest > end) return false;
    Put16(face, lengthAt, 0);
    // Closes the gap the instructions leave; the bytes move towards the front, so std::copy may
    // overlap. With start 0, end 100, one contour and 20 instruction bytes, bytes 34 to 99 move to
    // 14 to 79, and 80 to 99 are zeroed below. The glyph keeps its length, as loca expects.
    std::copy(face.begin() + static_cast<std::ptrdiff_t>(rest),
              face.begin() + static_cast<std::ptrdiff_t>(end),
              face.begin() + static_cast<std::ptrdiff_t>(lengthAt + 2));
    std::fill(face.begin() + static_cast<std::ptrdiff_t>(end - length),
              face.begin() + static_cast<std::ptrdiff_t>(end), '\0');
    return true;
}

// A composite glyph: its components, then its instructions where one of
// the components' flags says so.
bool PlainCompositeGlyph(std::string& face, std::size_t start, std::size_t end) {
    constexpr std::uint16_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040,
                            kTwoByTwo = 0x0080, kInstructions = 0x0100;
    std::size_t at = start + 10;
    for (bool more = true; more;) {
        // Covers the flags and the glyph index only; arguments or a scale running past the end are
        // caught here on the next round, or after the loop.
        if (at + 4 > end) return false;
        const std::uint16_t flags = U16(face, at);
        Put16(face, at, flags & ~kInstructions);
        // Four bytes of flags and glyph index, then two arguments of a word or a byte each. Flags
        // 0x0009, words and a scale, make 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & kWords) != 0 ? 4 : 2);
        if ((flags & kScale) != 0) at += 2;
        if ((flags & kXYScale) != 0) at += 4;
        if ((flags & kTwoByTwo) != 0) at += 8;
        more = (flags & kMore) != 0;
    }
    if (at > end) return false;
    // What follows the last component is the instructions' length and the instructions, which no
    // flag announces any more.
    std::fill(face.begin() + static_cast<std::ptrdiff_t>(at),
              face.begin() + static_cast<std::ptrdiff_t>(end), '\0');
    return true;
}

bool PlainGlyphs(std::string& face, std::size_t tables) {
    const std::optional<Table> head = FindTable(face, tables, "head");
    const std::optional<Table> maxp = FindTable(face, tables, "maxp");
    const std::optional<Table> loca = FindTable(face, tables, "loca");
    const std::optional<Table> glyf = FindTable(face, tables, "glyf");
    if (!head || !maxp || !loca || !glyf || head->length < 54 || maxp->length < 6) return false;
    const bool longOffsets = U16(face, head->offset + 50) != 0;
    const std::size_t glyphs = U16(face, maxp->offset + 4);
    const std::size_t entry = longOffsets ? 4 : 2;
    // One entry more than there are glyphs, since each glyph ends where the next begins.
    if (loca->length < (glyphs + 1) * entry) return false;
    const auto offset = [&](std::size_t glyph) -> std::size_t {
        const std::size_t at = loca->offset + glyph * entry;
        // Short offsets are stored halved: 300 stands for byte 600 of glyf.
        return longOffsets ? U32(face, at) : 2 * static_cast<std::size_t>(U16(face, at));
    };
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        const std::size_t from = offset(glyph), to = offset(glyph + 1);
        if (from == to) continue;  // no outline
        // Room for the ten header bytes; this also turns down offsets that run backwards.
        if (to < from + 10 || to > glyf->length) return false;
        const std::size_t start = glyf->offset + from, end = glyf->offset + to;
        // The count is signed, and a negative one marks a composite glyph: 0xFFFF reads as -1.
        const auto contours = static_cast<std::int16_t>(U16(face, start));
        const bool plain = contours >= 0 ? PlainSimpleGlyph(face, start, end,
                                                            static_cast<std::size_t>(contours))
                                         : PlainCompositeGlyph(face, start, end);
        if (!plain) return false;
    }
    return true;
}

// The table records without the hinting's; the tables' bytes stay where
// they are, unread.
void LeaveOutHintingTables(std::string& face, std::size_t tables) {
    constexpr std::array<std::string_view, 3> kHinting = {"fpgm", "prep", "cvt "};
    std::size_t kept = 0;
    for (std::size_t record = 0; record < tables; ++record) {
        if (std::find(kHinting.begin(), kHinting.end(), TagAt(face, record)) != kHinting.end())
            continue;
        if (kept != record) {
            // Records move up in their old order, so a directory sorted by tag stays sorted.
            face.replace(kDirectory + kRecord * kept, kRecord, face, kDirectory + kRecord * record,
                         kRecord);
        }
        ++kept;
    }
    std::fill(face.begin() + static_cast<std::ptrdiff_t>(kDirectory + kRecord * kept),
              face.begin() + static_cast<std::ptrdiff_t>(kDirectory + kRecord * tables), '\0');
    // The header's search fields follow from the record count. For 14 records power is 8 and log
    // 3, giving 128, 3 and (14 - 8) * 16 = 96. At least four records are left, as PlainGlyphs has
    // found head, maxp, loca and glyf, so kept - power cannot wrap.
    std::size_t power = 1, log = 0;
    while (power * 2 <= kept) power *= 2, ++log;
    Put16(face, 4, static_cast<std::uint32_t>(kept));
    Put16(face, 6, static_cast<std::uint32_t>(power * kRecord));
    Put16(face, 8, static_cast<std::uint32_t>(log));
    Put16(face, 10, static_cast<std::uint32_t>((kept - power) * kRecord));
}

}  // namespace

std::optional<std::string> PlainTrueType(std::string face) {
    if (face.size() < kDirectory) return std::nullopt;
    const std::uint32_t version = U32(face, 0);
    constexpr std::uint32_t kTrueType = 0x00010000, kApple = 0x74727565;  // "true"
    if (version != kTrueType && version != kApple) return std::nullopt;
    const std::size_t tables = U16(face, 4);
    // Once the whole directory is known to fit, the helpers read its records without checking
    // again.
    if (tables == 0 || kDirectory + kRecord * tables > face.size()) return std::nullopt;
    if (!PlainGlyphs(face, tables)) return std::nullopt;
    LeaveOutHintingTables(face, tables);
    return face;
}

}  // namespace tool
