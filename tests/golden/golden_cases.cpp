/*
 * Builds the fixed inputs for the golden cases: named function sets, some with calibration bytes
 * or the typed-ahead flag, a list of x values as text, and a hash that turns a block of bytes into
 * short text. Most cases start from the standard set, overwrite some slots, codes or the window,
 * and are copied into the list by name; the random ones are decoded from generated bytes instead.
 * Several blocks go on changing one set after adding it, so the order of the statements decides
 * what each later case inherits. The finished list is built once and shared by its callers.
 */
#include "golden/golden_cases.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "model/real48.hpp"
#include "model/short_string.hpp"
#include "support/random_bytes.hpp"

namespace golden {
namespace {

using model::ToReal48;

// Numerator and denominator stay apart because a slot stores them in separate arrays; {3, 2}
// stands for the power 3/2.
struct Exponent {
    double num, den;
};

// Fills one slot: coefficients from c0 and exponents from p0; the rest 0 and 1/1.
void Fill(model::FormSlot& slot, std::vector<double> coef, std::vector<Exponent> exps) {
    // All ten entries are written, so nothing of the slot's earlier constants survives a short
    // list. With {999.999} and no exponents, coef[0] is 999.999, coef[1] to coef[9] are 0 and
    // every exponent is 1/1.
    for (std::size_t k = 0; k < 10; ++k) {
        slot.coef[k] = ToReal48(k < coef.size() ? coef[k] : 0);
        const Exponent p = k < exps.size() ? exps[k] : Exponent{1, 1};
        slot.expNum[k] = ToReal48(p.num);
        slot.expDen[k] = ToReal48(p.den);
    }
}

void Window(model::FunctionSet& set, double xMin, double xMax, double yMin, double yMax,
            std::int16_t points) {
    set.xMin = ToReal48(xMin);
    set.xMax = ToReal48(xMax);
    set.yMin = ToReal48(yMin);
    set.yMax = ToReal48(yMax);
    set.pointCount = points;
}

model::FunctionSet Standard() {
    // Zeroed first, because setting the standard values leaves string bytes past a field's length
    // as they were; without the braces those bytes would be indeterminate.
    model::FunctionSet set{};
    model::SetStandardValues(set);
    return set;
}

// Constants that make every form's parameters matter; G's differ from F's.
void FillEveryForm(model::FunctionDef& def, double scale) {
    // The scale reaches just some constants, so G is not a plain multiple of F: with -0.7 the
    // second one here becomes -1.25 * -0.7 = 0.875, while 0.5, 0.3 and -0.05 stay the same.
    Fill(model::SlotOf(def, 1), {0.5, -1.25 * scale, 0.3, -0.05, 0, 0.002 * scale},
         {{1, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {5, 1}});
    Fill(model::SlotOf(def, 2), {0, 0.5 * scale, 1, 1, -4, -0.2, 1},
         {{1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 3}});
    Fill(model::SlotOf(def, 3), {0, 0.5, 2 * scale, 1.3, 0.2}, {{1, 1}, {2, 1}, {1, 1}, {1, 3}});
    Fill(model::SlotOf(def, 4), {2.7182818, -1, 0.5 * scale, -0.1, 0}, {{1, 1}, {2, 1}, {1, 1}});
    Fill(model::SlotOf(def, 5), {10, 1, 2 * scale, 1, 3}, {{1, 1}, {1, 1}, {3, 2}});
}

// Reads the file anew at each call, in binary so that no byte is translated. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<std::uint8_t> ShippedCalibration() {
    std::ifstream in(std::string(ZQ_DATA_DIR) + "/ZQCAL.DAT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the first twelve bytes, six for each Real48 with x before y, and keeps the rest as
// shipped. The shipped data must therefore hold at least twelve bytes.
std::vector<std::uint8_t> CalibrationWithUnits(double unitX, double unitY) {
    std::vector<std::uint8_t> bytes = ShippedCalibration();
    const model::Real48 x = ToReal48(unitX), y = ToReal48(unitY);
    std::copy(x.bytes.begin(), x.bytes.end(), bytes.begin());
    std::copy(y.bytes.begin(), y.bytes.end(), bytes.begin() + 6);
    return bytes;
}

// Takes the leading kFunctionSetSize bytes and ignores any beyond them; the input must not be
// shorter.
model::FunctionSet FromBytes(std::vector<std::uint8_t> bytes) {
    std::array<std::uint8_t, model::kFunctionSetSize> image{};
    std::copy(bytes.begin(), bytes.begin() + image.size(), image.begin());
    return model::DecodeFunctionSet(image);
}

std::vector<GoldenCase> MakeGoldenCases() {
    std::vector<GoldenCase> cases;
    // The set comes by value, so later changes to the caller's set leave the stored case alone.
    // The returned pointer is good only until the next add, which may move the vector's elements;
    // use it in the same statement.
    auto add = [&](std::string name, model::FunctionSet set) {
        cases.push_back({std::move(name), std::move(set), std::nullopt, false});
        return &cases.back();
    };

    add("standard", Standard());
    {
        model::FunctionSet set = Standard();
        set.pointCount = 1001;
        add("standard-1001", set);
        add("standard-1001-typed-ahead", set)->typedAhead = true;
        add("calibrated", set)->calibration = CalibrationWithUnits(23.7, -19.3);
        add("damaged-calibration", set)->calibration = testing_support::RandomBytes(144, 105);
    }
    {
        // Steep: a fifth power, and tan with its near-poles; H their product.
        model::FunctionSet set = Standard();
        Fill(model::SlotOf(set.fDef, 1), {0, 1, 0, -1, 0, 0.01},
             {{1, 1}, {1, 1}, {1, 1}, {3, 1}, {1, 1}, {5, 1}});
        set.gForm = model::TrigForm;
        Fill(model::SlotOf(set.gDef, 3), {0, 0, 1, 1, 0}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
        model::AssignText(set.gTrigName, "tan");
        set.hCombination = model::HFTimesG;
        Window(set, -10, 10, -6.923, 6.923, 400);
        add("steep", set);
    }
    {
        // Poles: quotients whose divisors cross zero, and ctn.
        model::FunctionSet set = Standard();
        set.gForm = model::TrigForm;
        Fill(model::SlotOf(set.gDef, 3), {0, 0, 1, 0.7, 0}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
        model::AssignText(set.gTrigName, "ctn");
        set.hCombination = model::HFOverG;
        Window(set, -9.999, 9.999, -6.923, 6.923, 300);
        add("poles-f-over-g", set);
        set.hCombination = model::HGOverF;
        add("poles-g-over-f", set);
    }
    {
        // Even roots: nothing left of 0 for F; G's odd root goes through.
        model::FunctionSet set = Standard();
        Fill(model::SlotOf(set.fDef, 1), {0, 1, -0.5, 0.1}, {{1, 1}, {1, 2}, {3, 4}, {3, 2}});
        Fill(model::SlotOf(set.gDef, 2), {0, 1, 1, 1, 0, 1, 0},
             {{1, 1}, {1, 2}, {1, 1}, {1, 3}, {2, 1}, {0, 1}, {1, 1}, {1, 1}});
        set.hCombination = model::HFMinusG;
        Window(set, -4, 6, -3, 3, 250);
        add("even-roots", set);
        set.hCombination = model::HGOfF;
        add("even-roots-g-of-f", set);
    }
    {
        // A value of exactly 999.999 is a value like any other.
        model::FunctionSet set = Standard();
        // The other coefficients become 0, which leaves F constant, and the y range of -2000 to
        // 2000 keeps that constant inside the window.
        Fill(model::SlotOf(set.fDef, 1), {999.999}, {});
        Window(set, -5, 5, -2000, 2000, 60);
        add("value-999.999", set);
    }
    // Every form for F and G, every combination, every trigonometric name.
    static constexpr const char* kTrigNames[] = {"sin", "cos", "tan", "ctn"};
    static constexpr std::int16_t kPoints[] = {150, 97, 1001, 40, 210, 333, 128, 75};
    for (int k = 1; k <= 8; ++k) {
        model::FunctionSet set = Standard();
        FillEveryForm(set.fDef, 1);
        FillEveryForm(set.gDef, -0.7);
        // G's form runs two ahead of F's, modulo five, so the two never match: k = 1 gives forms 1
        // and 3, k = 4 gives 4 and 1. The names are likewise one apart: k = 3 gives ctn and sin.
        set.fForm = static_cast<std::int16_t>((k - 1) % 5 + 1);
        set.gForm = static_cast<std::int16_t>((k + 1) % 5 + 1);
        set.hCombination = static_cast<std::int16_t>(k);
        model::AssignText(set.fTrigName, kTrigNames[k % 4]);
        model::AssignText(set.gTrigName, kTrigNames[(k + 1) % 4]);
        Window(set, -6, 6, -5, 5, kPoints[k - 1]);
        add("forms-h" + std::to_string(k), set);
    }
    // Damaged records: codes out of range, names that are not names, wild
    // windows and point counts, values at the edge of the range.
    {
        model::FunctionSet set = Standard();
        set.fForm = 0;
        set.gForm = 7;
        set.hCombination = 9;
        add("bad-codes", set);
        // Valid codes replace the bad ones, so this second case tests the names alone.
        set.fForm = model::TrigForm;
        set.gForm = model::TrigForm;
        set.hCombination = model::HFPlusG;
        model::AssignText(set.fTrigName, "SIN");
        model::AssignText(set.gTrigName, "ctn");
        // Changed after the text is assigned, so that the length disagrees with the three letters
        // just stored.
        set.gTrigName.length = 200;
        add("bad-trig-names", set);
    }
    {
        model::FunctionSet set = Standard();
        model::Real48 huge = ToReal48(1e38);
        // A Real48 keeps its exponent in the first byte, biased by 129, and 255 is the largest:
        // 1e38 is about 1.18 * 2^126, and 126 + 129 = 255.
        huge.bytes[0] = 255;
        model::SlotOf(set.fDef, 1).coef[5] = huge;
        model::SlotOf(set.gDef, 2).coef[6] = huge;
        set.hCombination = model::HFTimesG;
        set.pointCount = 200;
        add("huge-constants", set);
        // The huge constants stay in the set; only the window and the point count change.
        Window(set, -1e38, 1e38, -1e38, 1e38, 120);
        add("huge-window", set);
    }
    {
        const struct {
            const char* name;
            double xMin, xMax, yMin, yMax;
            std::int16_t points;
            // clang-format off
        } windows[] = {
            {"upside-down", 5, -5, -6, 6, 100}, {"empty-range", 2, 2, -6, 6, 100},
            {"no-points", -5, 5, -6, 6, 0},     {"negative-points", -5, 5, -6, 6, -5},
            {"tiny-window", -1e-30, 1e-30, -1e-30, 1e-30, 50},
            {"flat-window", -5, 5, 3, 3, 50},
        };
        // clang-format on
        for (const auto& w : windows) {
            // A fresh set for each row, so no window carries over to the next.
            model::FunctionSet set = Standard();
            Window(set, w.xMin, w.xMax, w.yMin, w.yMax, w.points);
            add(w.name, set);
        }
    }
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // These two bytes are the point count, low byte first. Seeds 1 to 6 give 50 to 200; from
        // seed 8 on the sum would pass 255 and lose its high part in the cast.
        auto bytes = testing_support::RandomFunctionSetBytes(seed);
        // Few enough points that the sanitized run stays quick.
        bytes[2082] = static_cast<std::uint8_t>(20 + 30 * seed);
        bytes[2083] = 0;
        add("random-" + std::to_string(seed), FromBytes(bytes));
    }
    return cases;
}

}  // namespace

const std::vector<GoldenCase>& GoldenCases() {
    static const std::vector<GoldenCase> cases = MakeGoldenCases();
    return cases;
}

std::vector<std::string> GoldenXs() {
    std::vector<std::string> xs;
    // Counting in whole steps of 0.05 keeps rounding errors from adding up: 401 texts from
    // "-10.00" to "10.00".
    for (int i = -200; i <= 200; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", i / 20.0);
        xs.push_back(text);
    }
    // Kept as text so that a negative zero, nan, the infinities and numbers beyond Real48's range,
    // roughly 2.9e-39 to 1.7e38 in size, reach the reader of the text as written.
    for (const char* x : {"-0", "1e-37", "-1e-38", "1e-300", "2.9e-39", "1.7e38", "-1.7e38", "1e39",
                          "1e300", "3.1415926536", "-1.5707963268", "0.7853981634", "999.999",
                          "123456.789", "-98765.4321", "nan", "inf", "-inf"}) {
        xs.push_back(x);
    }
    return xs;
}

std::string HashText(const void* data, std::size_t size) {
    // This is 64-bit FNV-1a: the exclusive or must come before the multiplication, which wraps
    // modulo 2^64. Changing either constant or the order changes every hash; size 0 returns the
    // starting value.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    // Sixteen digits and the terminating zero; the padding keeps leading zeros, so all hashes have
    // the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace golden
