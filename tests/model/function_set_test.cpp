/*
 * Checks that a function set and its 2085-byte file image turn into each other byte for byte.
 * Images are decoded, then either single fields or the whole re-encoded image is compared with the
 * bytes they came from. Random content makes a byte that is lost, moved or wrongly cleared show
 * up, where zeros could hide it. The standard values are set over such random content too, and an
 * image laid out by hand says what the encoder must then give.
 */
#include "model/function_set.hpp"

#include <gtest/gtest.h>

#include "support/random_bytes.hpp"

#include <functional>
#include <random>
#include <vector>

namespace {

using model::DecodeFunctionSet;
using model::DefinitionOf;
using model::EncodeFunctionSet;
using model::FunctionSet;
using model::kFunctionSetSize;
using model::SlotOf;
using model::ToDouble;
using FileImage = std::array<std::uint8_t, kFunctionSetSize>;
using Bytes6 = std::array<std::uint8_t, 6>;

FileImage RandomImage(unsigned seed) {
    return testing_support::RandomArray<FileImage{}.size()>(seed);
}

// The Bytes overloads turn a field back into the bytes it takes up in the file, so that fields of
// different types compare with a stretch of the image. A real is already held in file order.
std::vector<std::uint8_t> Bytes(const model::Real48& r) { return {r.bytes.begin(), r.bytes.end()}; }
std::vector<std::uint8_t> Bytes(std::int16_t v) {
    // Going through the unsigned type keeps the bit pattern, so the shift brings in zeros: -2
    // becomes 0xFFFE and goes out as FE, FF.
    const auto bits = static_cast<std::uint16_t>(v);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)};
}
std::vector<std::uint8_t> Bytes(char c) { return {static_cast<std::uint8_t>(c)}; }
std::vector<std::uint8_t> Bytes(const model::ShortString<10>& s) {
    // The braces make a vector of one element that holds the length; parentheses would take the
    // length as a count of zero bytes.
    std::vector<std::uint8_t> out{s.length};
    // The whole character array goes out, not just the text up to its length, since a short string
    // fills 11 bytes of the file whatever its text. Leftover bytes behind the text are compared as
    // well.
    for (char c : s.chars) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// Random images hold reals, lengths and codes that no valid set would have, and they must still
// survive the round trip. The codec may therefore not normalise, clamp or reject anything while
// decoding.
TEST(FunctionSetCodecTest, AnyImageDecodesAndEncodesBackUnchanged) {
    std::vector<FileImage> images;
    for (unsigned seed = 1; seed <= 8; ++seed) images.push_back(RandomImage(seed));
    FileImage ones;
    ones.fill(0xFF);
    images.push_back(ones);
    images.push_back(FileImage{});
    for (const auto& image : images) {
        EXPECT_EQ(EncodeFunctionSet(DecodeFunctionSet(image)), image);
    }
}

// A slot takes 203 bytes: three runs of ten 6-byte reals, an 11-byte label, the letter and an
// 11-byte name. Five slots make 1015 bytes, where G begins. G slot 3 c7 thus lies at 1015 + 2 *
// 203 + 7 * 6 = 1463.
TEST(FunctionSetCodecTest, FieldsSitAtTheirFileOffsets) {
    using Field = std::function<std::vector<std::uint8_t>(const FunctionSet&)>;
    const struct {
        const char* name;
        std::size_t offset;
        // Each row reads its field through a function that returns bytes, which lets reals,
        // integers, characters and strings share one table.
        Field field;
        // clang-format off
    } cases[] = {
        {"F slot 1 c0", 0, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).coef[0]); }},
        {"F slot 1 c9", 54, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).coef[9]); }},
        {"F slot 1 num p0", 60, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).expNum[0]); }},
        {"F slot 1 den p0", 120, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).expDen[0]); }},
        {"F slot 1 label", 180, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).label); }},
        {"F slot 1 letter", 191, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).varLetter); }},
        {"F slot 1 trig", 192, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 1).slotTrigName); }},
        {"F slot 2 c0", 203, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 2).coef[0]); }},
        {"F slot 5 trig", 1004, [](const FunctionSet& s) { return Bytes(SlotOf(s.fDef, 5).slotTrigName); }},
        {"G slot 1 c0", 1015, [](const FunctionSet& s) { return Bytes(SlotOf(DefinitionOf(s, model::Function::G), 1).coef[0]); }},
        {"G slot 3 c7", 1463, [](const FunctionSet& s) { return Bytes(SlotOf(DefinitionOf(s, model::Function::G), 3).coef[7]); }},
        {"G slot 5 den p9", 2001, [](const FunctionSet& s) { return Bytes(SlotOf(s.gDef, 5).expDen[9]); }},
        {"G slot 5 letter", 2018, [](const FunctionSet& s) { return Bytes(SlotOf(s.gDef, 5).varLetter); }},
        {"via F's number", 609, [](const FunctionSet& s) { return Bytes(SlotOf(DefinitionOf(s, model::Function::F), 4).coef[0]); }},
        {"fForm", 2030, [](const FunctionSet& s) { return Bytes(s.fForm); }},
        {"gForm", 2032, [](const FunctionSet& s) { return Bytes(s.gForm); }},
        {"hCombination", 2034, [](const FunctionSet& s) { return Bytes(s.hCombination); }},
        {"fTrigName", 2036, [](const FunctionSet& s) { return Bytes(s.fTrigName); }},
        {"gTrigName", 2047, [](const FunctionSet& s) { return Bytes(s.gTrigName); }},
        {"xMin", 2058, [](const FunctionSet& s) { return Bytes(s.xMin); }},
        {"xMax", 2064, [](const FunctionSet& s) { return Bytes(s.xMax); }},
        {"yMin", 2070, [](const FunctionSet& s) { return Bytes(s.yMin); }},
        {"yMax", 2076, [](const FunctionSet& s) { return Bytes(s.yMax); }},
        {"pointCount", 2082, [](const FunctionSet& s) { return Bytes(s.pointCount); }},
        {"coordMode", 2084, [](const FunctionSet& s) { return Bytes(s.coordMode); }},
    };
    // clang-format on
    const FileImage image = RandomImage(2085);
    const FunctionSet set = DecodeFunctionSet(image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto field = c.field(set);
        // The field's own size sets how much of the image is compared: 1, 2, 6 or 11 bytes. A row
        // needs only the offset.
        const std::vector<std::uint8_t> expected(image.begin() + c.offset,
                                                 image.begin() + c.offset + field.size());
        EXPECT_EQ(field, expected);
    }
}

// The low byte comes first: E9 03 is 0x03E9, or 1001, and FE FF is 0xFFFE, which is -2 only when
// read as signed.
TEST(FunctionSetCodecTest, IntegersAreSignedLittleEndian) {
    FileImage image{};
    image[2030] = 0x01;
    image[2031] = 0x00;
    image[2032] = 0xFE;
    image[2033] = 0xFF;
    image[2082] = 0xE9;
    image[2083] = 0x03;
    const FunctionSet set = DecodeFunctionSet(image);
    EXPECT_EQ(set.fForm, 1);
    EXPECT_EQ(set.gForm, -2);
    EXPECT_EQ(set.pointCount, 1001);
}

// The standard set written over arbitrary bytes, built byte by byte from the
// standard values' table: every named field standard, all else as it was.
FileImage StandardOver(FileImage image) {
    // The first byte holds the exponent, the last one the sign in its top bit and the highest
    // fraction bits below it. For five, 0x83 is two steps above the 0x81 of one, giving 4, and
    // 0x20 of 0x80 adds a quarter of that: 4 * 1.25 = 5.
    const Bytes6 zero{}, one{0x81, 0, 0, 0, 0, 0}, two{0x82, 0, 0, 0, 0, 0};
    const Bytes6 three{0x82, 0, 0, 0, 0, 0x40}, four{0x83, 0, 0, 0, 0, 0};
    const Bytes6 five{0x83, 0, 0, 0, 0, 0x20};
    const Bytes6 minusHalf{0x80, 0, 0, 0, 0, 0x80}, minusQuarter{0x7F, 0, 0, 0, 0, 0x80};
    const Bytes6 e{0x82, 0x13, 0x3A, 0x54, 0xF8, 0x2D};
    auto put = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    };
    auto putReal = [&](std::size_t offset, const Bytes6& bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    };
    for (std::size_t w = 0; w < 2; ++w) {
        const std::uint8_t name = w == 0 ? 'F' : 'G';
        for (std::size_t k = 1; k <= 5; ++k) {
            // Here w picks the definition and k the slot, counted from 1 as in SlotOf: w = 1 and k
            // = 3 give 1015 + 406 = 1421.
            const std::size_t slot = w * 1015 + (k - 1) * 203;
            // Every term first gets coefficient 0 and exponent 1/1. The blocks below overwrite
            // some of these, so they have to come after this loop.
            for (std::size_t i = 0; i < 10; ++i) {
                putReal(slot + 6 * i, zero);
                putReal(slot + 60 + 6 * i, one);
                putReal(slot + 120 + 6 * i, one);
            }
            // Only the length and the four characters are written. The other six label bytes keep
            // what the image held, because setting a text must not clear the space behind it.
            put(slot + 180, {4, name, '(', 'x', ')'});
            put(slot + 191, {'x', 3, 's', 'i', 'n'});
            // Terms 3, 4 and 5 get the coefficients 1, -1/2 and -1/4 with exponent numerators 0, 1
            // and 2. The denominators stay at one.
            if (k == 1) {
                putReal(slot + 18, one);
                putReal(slot + 24, minusHalf);
                putReal(slot + 30, minusQuarter);
                putReal(slot + 60 + 18, zero);
                putReal(slot + 60 + 24, one);
                putReal(slot + 60 + 30, two);
            }
            if (k == 2) {
                putReal(slot + 6, one);
                putReal(slot + 12, two);
                putReal(slot + 18, three);
                putReal(slot + 24, four);
                putReal(slot + 30, five);
            }
            // Slots 4 and 5 pass this test and the next one, so they get terms 2 and 3 as well as
            // the base in term 0.
            if (k >= 3) {
                putReal(slot + 12, one);
                putReal(slot + 18, one);
            }
            if (k >= 4) putReal(slot, e);
        }
    }
    put(2030, {1, 0, 2, 0, 1, 0, 3, 's', 'i', 'n'});
    put(2047, {3, 's', 'i', 'n'});
    // Four reals in the order xMin, xMax, yMin, yMax, then the point count 0x0019 = 25 and the
    // mode letter. Each minimum differs from its maximum only in the sign bit, as in 0x9F against
    // 0x1F, so both ranges are symmetric about zero.
    put(2058, {0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x9F, 0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x1F, 0x83, 0xC6,
               0x4B, 0x37, 0x89, 0xDD, 0x83, 0xC6, 0x4B, 0x37, 0x89, 0x5D, 0x19, 0x00, 'R'});
    return image;
}

class StandardValuesTest : public ::testing::Test {
protected:
    // The set is decoded from random bytes before the standard values go in, so a field that
    // SetStandardValues leaves out keeps a random value and fails. The source image is kept
    // because StandardOver needs the same starting bytes.
    void SetUp() override {
        original = RandomImage(7);
        set = DecodeFunctionSet(original);
        model::SetStandardValues(set);
    }
    FileImage original;
    FunctionSet set;
};

TEST_F(StandardValuesTest, WritesTheNamedFieldsAndNoOtherByte) {
    const FileImage written = EncodeFunctionSet(set);
    const FileImage expected = StandardOver(original);
    for (std::size_t i = 0; i < kFunctionSetSize; ++i) {
        // Comparing byte by byte names each wrong offset, and widening to int prints numbers
        // instead of raw characters.
        EXPECT_EQ(int{written[i]}, int{expected[i]}) << "byte " << i;
    }
}

TEST_F(StandardValuesTest, PlotWindowBytes) {
    const FileImage written = EncodeFunctionSet(set);
    // The tail runs to the end of the image, so its 27 expected bytes also fix where the record
    // ends.
    const std::vector<std::uint8_t> tail(written.begin() + 2058, written.end());
    const std::vector<std::uint8_t> expected{0x84, 0x8B, 0x6C, 0xE7, 0xFB, 0x9F, 0x84, 0x8B, 0x6C,
                                             0xE7, 0xFB, 0x1F, 0x83, 0xC6, 0x4B, 0x37, 0x89, 0xDD,
                                             0x83, 0xC6, 0x4B, 0x37, 0x89, 0x5D, 0x19, 0x00, 0x52};
    EXPECT_EQ(tail, expected);
}

TEST_F(StandardValuesTest, PolynomialExponentsAndEveryDenominatorOne) {
    // Numerators 3 to 5 are the exponents of the polynomial's three terms; the others keep the
    // default 1.
    const double numerators[] = {1, 1, 1, 0, 1, 2, 1, 1, 1, 1};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(ToDouble(SlotOf(set.fDef, 1).expNum[i]), numerators[i]) << "p" << i;
    }
    for (const model::Function which : {model::Function::F, model::Function::G}) {
        for (int k = 1; k <= 5; ++k) {
            for (const auto& den : SlotOf(DefinitionOf(set, which), k).expDen) {
                EXPECT_EQ(ToDouble(den), 1.0)
                    << "function " << (which == model::Function::F ? "F" : "G") << " slot " << k;
            }
        }
    }
}

// The texts are read back through their lengths, so the random bytes left behind "sin" or "F(x)"
// must not appear in them.
TEST_F(StandardValuesTest, CodesAndTexts) {
    EXPECT_EQ(set.fForm, model::PolynomialForm);
    EXPECT_EQ(set.gForm, model::ProductForm);
    EXPECT_EQ(set.hCombination, model::HFPlusG);
    EXPECT_EQ(model::TextOf(set.fTrigName), "sin");
    EXPECT_EQ(model::TextOf(set.gTrigName), "sin");
    EXPECT_EQ(model::TextOf(SlotOf(set.fDef, 3).label), "F(x)");
    EXPECT_EQ(model::TextOf(SlotOf(set.gDef, 5).label), "G(x)");
    EXPECT_EQ(SlotOf(set.gDef, 2).varLetter, 'x');
}

}  // namespace
