/*
 * Converts a FunctionSet to and from its fixed 2085-byte image and fills one with the standard
 * values. Encoding and decoding each walk the fields through a cursor, Writer or Reader, down to
 * the single slot, and both walks must name the same fields in the same order, since the image
 * holds no tags or separators. SlotOf and DefinitionOf give access to one form's constants inside
 * a set, and SetStandardValues goes through them too.
 */
#include "model/function_set.hpp"

#include <algorithm>

namespace model {

namespace {

// Fields are laid down one after another in declaration order, exactly as in
// the file; integers are little-endian.
struct Writer {
    // Nothing here checks pos against the span, so the writes must add up to its size: two
    // definitions of 1015 bytes, three integers (6), two names (22), four reals (24), one more
    // integer and a char (3) make 2085.
    std::span<std::uint8_t> out;
    std::size_t pos = 0;

    void Bytes(const std::uint8_t* data, std::size_t count) {
        std::copy_n(data, count, out.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += count;
    }
    void Byte(std::uint8_t value) { out[pos++] = value; }
    void Real(const Real48& value) { Bytes(value.bytes.data(), value.bytes.size()); }
    // Goes through the unsigned type so that the shift brings in no sign bits: -2 becomes 0xFFFE
    // and is written as FE, then FF.
    void Int16(std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        Byte(static_cast<std::uint8_t>(bits & 0xFF));
        Byte(static_cast<std::uint8_t>(bits >> 8));
    }
    void Char(char value) { Byte(static_cast<std::uint8_t>(value)); }
    template <std::size_t N>
    void String(const ShortString<N>& value) {
        // All N characters are written whatever the length says, so a string always takes N + 1
        // bytes and the bytes past its length survive a round trip.
        Byte(value.length);
        for (char c : value.chars) {
            Char(c);
        }
    }
};

struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;

    std::uint8_t Byte() { return in[pos++]; }
    Real48 Real() {
        Real48 value;
        for (auto& b : value.bytes) {
            b = Byte();
        }
        return value;
    }
    std::int16_t Int16() {
        // Two separate statements fix the order of the reads; within one expression the compiler
        // could call Byte() for either half first.
        const std::uint8_t low = Byte();
        const std::uint8_t high = Byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    char Char() { return static_cast<char>(Byte()); }
    template <std::size_t N>
    ShortString<N> String() {
        ShortString<N> value;
        // The length is kept as stored, even if it exceeds N; it doesn't affect how many
        // characters are read.
        value.length = Byte();
        for (char& c : value.chars) {
            c = Char();
        }
        return value;
    }
};

// One slot is 30 reals of six bytes (180), two strings of 11 and one char: 203 bytes, which is
// kFormSlotSize.
void WriteSlot(Writer& w, const FormSlot& slot) {
    for (const auto& r : slot.coef) w.Real(r);
    for (const auto& r : slot.expNum) w.Real(r);
    for (const auto& r : slot.expDen) w.Real(r);
    w.String(slot.label);
    w.Char(slot.varLetter);
    w.String(slot.slotTrigName);
}

FormSlot ReadSlot(Reader& r) {
    FormSlot slot;
    for (auto& v : slot.coef) v = r.Real();
    for (auto& v : slot.expNum) v = r.Real();
    for (auto& v : slot.expDen) v = r.Real();
    slot.label = r.String<10>();
    slot.varLetter = r.Char();
    slot.slotTrigName = r.String<10>();
    return slot;
}

void WriteDef(Writer& w, const FunctionDef& def) {
    for (const auto& slot : def.slots) WriteSlot(w, slot);
}

FunctionDef ReadDef(Reader& r) {
    FunctionDef def;
    for (auto& slot : def.slots) slot = ReadSlot(r);
    return def;
}

// Turns the 1-based form number into an array index, clamping first: 0 gives index 0, and 9 gives
// index 4.
std::size_t SlotIndex(int k) { return static_cast<std::size_t>(std::clamp(k, 1, kFormCount) - 1); }

}  // namespace

FormSlot& SlotOf(FunctionDef& def, int k) { return def.slots[SlotIndex(k)]; }
const FormSlot& SlotOf(const FunctionDef& def, int k) { return def.slots[SlotIndex(k)]; }

FunctionDef& DefinitionOf(FunctionSet& set, Function which) {
    return which == Function::F ? set.fDef : set.gDef;
}
const FunctionDef& DefinitionOf(const FunctionSet& set, Function which) {
    return which == Function::F ? set.fDef : set.gDef;
}
int FormOf(const FunctionSet& set, Function which) {
    return which == Function::F ? set.fForm : set.gForm;
}

std::array<std::uint8_t, kFunctionSetSize> EncodeFunctionSet(const FunctionSet& set) {
    std::array<std::uint8_t, kFunctionSetSize> bytes{};
    Writer w{bytes};
    WriteDef(w, set.fDef);
    WriteDef(w, set.gDef);
    w.Int16(set.fForm);
    w.Int16(set.gForm);
    w.Int16(set.hCombination);
    w.String(set.fTrigName);
    w.String(set.gTrigName);
    w.Real(set.xMin);
    w.Real(set.xMax);
    w.Real(set.yMin);
    w.Real(set.yMax);
    w.Int16(set.pointCount);
    w.Char(set.coordMode);
    return bytes;
}

FunctionSet DecodeFunctionSet(std::span<const std::uint8_t, kFunctionSetSize> bytes) {
    FunctionSet set;
    Reader r{bytes};
    set.fDef = ReadDef(r);
    set.gDef = ReadDef(r);
    // The codes are not checked here, so a caller may meet a form outside 1 to 5; SlotOf copes
    // with that by clamping.
    set.fForm = r.Int16();
    set.gForm = r.Int16();
    set.hCombination = r.Int16();
    set.fTrigName = r.String<10>();
    set.gTrigName = r.String<10>();
    set.xMin = r.Real();
    set.xMax = r.Real();
    set.yMin = r.Real();
    set.yMax = r.Real();
    set.pointCount = r.Int16();
    set.coordMode = r.Char();
    return set;
}

void SetStandardValues(FunctionSet& set) {
    const Real48 zero = ToReal48(0.0);
    const Real48 one = ToReal48(1.0);
    // The same digits ParseNumber substitutes for a typed "e", so both give the same stored value.
    const Real48 e = ToReal48(2.7182818);

    // Every slot gets the common defaults first; the second loop then overwrites single entries,
    // so the two can't be swapped. With expNum and expDen both 1, each exponent starts as 1.
    for (const Function which : {Function::F, Function::G}) {
        for (int k = 1; k <= kFormCount; ++k) {
            FormSlot& slot = SlotOf(DefinitionOf(set, which), k);
            slot.coef.fill(zero);
            slot.expNum.fill(one);
            slot.expDen.fill(one);
            AssignText(slot.label, which == Function::F ? "F(x)" : "G(x)");
            slot.varLetter = 'x';
            AssignText(slot.slotTrigName, "sin");
        }
    }

    for (const Function which : {Function::F, Function::G}) {
        FunctionDef& def = DefinitionOf(set, which);

        FormSlot& polynomial = SlotOf(def, PolynomialForm);
        polynomial.coef[3] = one;
        polynomial.coef[4] = ToReal48(-0.5);
        polynomial.coef[5] = ToReal48(-0.25);
        // Over the denominators of 1 set above, these make the exponents 0, 1 and 2 for the
        // coefficients 1, -0.5 and -0.25.
        polynomial.expNum[3] = zero;
        polynomial.expNum[4] = one;
        polynomial.expNum[5] = ToReal48(2.0);

        FormSlot& product = SlotOf(def, ProductForm);
        for (int i = 1; i <= 5; ++i) {
            product.coef[static_cast<std::size_t>(i)] = ToReal48(i * 1.0);
        }

        // Relies on the trigonometric, exponential and logarithmic forms having consecutive codes,
        // 3 to 5. Of these, only the last two also get e in coef[0]; the trigonometric slot keeps
        // 0 there.
        for (int k = TrigForm; k <= LogarithmicForm; ++k) {
            SlotOf(def, k).coef[2] = one;
            SlotOf(def, k).coef[3] = one;
        }
        SlotOf(def, ExponentialForm).coef[0] = e;
        SlotOf(def, LogarithmicForm).coef[0] = e;
    }

    set.fForm = PolynomialForm;
    set.gForm = ProductForm;
    set.hCombination = HFPlusG;
    AssignText(set.fTrigName, "sin");
    AssignText(set.gTrigName, "sin");

    set.xMin = ToReal48(-9.999);
    set.xMax = ToReal48(9.999);
    set.yMin = ToReal48(-6.923);
    set.yMax = ToReal48(6.923);
    set.pointCount = 25;
    set.coordMode = 'R';
}

}  // namespace model
