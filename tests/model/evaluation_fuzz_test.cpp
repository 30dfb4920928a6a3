// Whatever a function file holds, F, G and H give a six-byte real or no
// value, and nothing on the way traps (the sanitizers watch every step).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/evaluation.hpp"
#include "support/random_bytes.hpp"

namespace {

// The finite and range tests come first, so ToReal48 only meets magnitudes below 2^127, where the
// six-byte range ends. The round trip then fails for a value with more fraction bits than the
// format holds. As == is used, the sign of a zero is not checked.
bool IsSixByteRealOrNone(const model::Value& value) {
    if (model::IsUndefined(value)) return true;
    return std::isfinite(*value) && std::fabs(*value) < 0x1p127 &&
           model::ToDouble(model::ToReal48(*value)) == *value;
}

// x is a plain double, so the fixed values include some that no six-byte real can hold:
// infinities, NaN, a denormal and 1e300. The rest come from the caller's generator, 32 points in
// all.
std::vector<double> SampleXs(std::mt19937& random) {
    // clang-format off
    std::vector<double> xs = {0.0,     -0.0,    1.0,     -1.0,   2.0,    -2.0,   0.5,
                              1e-300,  -1e-300, 1e-38,   -1e-38, 0x1p-128, 1.7e38, -1.7e38,
                              1e300,   -1e300,  std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min(),
                              999.999, 0xF9FFEF9DB2LL / 0x1p30};
    // clang-format on
    std::uniform_real_distribution<double> near(-20, 20);
    for (int i = 0; i < 6; ++i) xs.push_back(near(random));
    // Any six-byte real at all.
    for (int i = 0; i < 4; ++i) {
        model::Real48 r;
        for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
        xs.push_back(model::ToDouble(r));
    }
    return xs;
}

// A six-byte real of moderate size (about 1/16 to 16) or zero.
model::Real48 ModerateReal(std::mt19937& random) {
    model::Real48 r;
    for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
    // The first byte is the exponent: 0x7D to 0x84 give magnitudes from 2^-4 to just under 2^4,
    // whatever the other bytes hold.
    r.bytes[0] = static_cast<std::uint8_t>(0x7D + random() % 8);
    // An exponent byte of 0 makes the whole real 0.
    if (random() % 8 == 0) r.bytes[0] = 0;
    return r;
}

// Raw records reach the code checks; forcing valid codes and names, and then
// also tame constants, reaches every form's arithmetic.
model::FunctionSet ArbitrarySet(unsigned seed, std::mt19937& random) {
    auto set = model::DecodeFunctionSet(
        testing_support::RandomArray<model::kFunctionSetSize>(seed));
    // Kind 0 stays raw, kind 1 gets valid codes and names, and kind 2 gets tame constants as well.
    const int kind = static_cast<int>(seed % 3);
    if (kind >= 1) {
        const char* names[] = {"sin", "cos", "tan", "ctn"};
        set.fForm = static_cast<std::int16_t>(1 + random() % 5);
        set.gForm = static_cast<std::int16_t>(1 + random() % 5);
        set.hCombination = static_cast<std::int16_t>(1 + random() % 8);
        model::AssignText(set.fTrigName, names[random() % 4]);
        model::AssignText(set.gTrigName, names[random() % 4]);
    }
    if (kind == 2) {
        for (const model::Function which : {model::Function::F, model::Function::G}) {
            for (int k = 1; k <= 5; ++k) {
                auto& slot = model::SlotOf(model::DefinitionOf(set, which), k);
                for (std::size_t i = 0; i < 10; ++i) {
                    slot.coef[i] = ModerateReal(random);
                    // The cast to int comes before the subtraction because the generator's result
                    // is unsigned: 3 - 9 would wrap instead of giving -6.
                    slot.expNum[i] = model::ToReal48(static_cast<int>(random() % 19) - 9);
                    slot.expDen[i] = model::ToReal48(static_cast<int>(random() % 9) + 1);
                }
            }
        }
    }
    return set;
}

TEST(EvaluationFuzzTest, AnyRecordAndAnyXGiveASixByteRealOrNone) {
    // One generator runs through the whole test, so a set can depend on the draws before it; to
    // repeat a reported seed, start the loop from 1.
    std::mt19937 random(20240611);
    // 1500 seeds, 32 points and three functions make 144000 evaluations, so more than 7200 must
    // have a value at the end.
    int defined = 0;
    int evaluated = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        const auto set = ArbitrarySet(seed, random);
        for (double x : SampleXs(random)) {
            const model::Value values[] = {model::EvaluateFunction(x, set, model::Function::F),
                                           model::EvaluateFunction(x, set, model::Function::G),
                                           model::EvaluateH(x, set)};
            for (const model::Value& v : values) {
                ++evaluated;
                if (!model::IsUndefined(v)) ++defined;
                ASSERT_TRUE(IsSixByteRealOrNone(v))
                    << "seed " << seed << " x " << x << " value " << v.value_or(NAN);
            }
        }
    }
    // The tame records must reach real values, or the run proved little.
    EXPECT_GT(defined, evaluated / 20);
}

TEST(EvaluationFuzzTest, RealPowerOfAnySixByteRealsIsASixByteRealOrNone) {
    std::mt19937 random(7);
    const auto any = [&random] {
        model::Real48 r;
        for (auto& b : r.bytes) b = static_cast<std::uint8_t>(random());
        return model::ToDouble(r);
    };
    for (int i = 0; i < 100000; ++i) {
        const double x = any();
        // In every six rounds one has both parts arbitrary, two have both small and whole, and
        // three have one of each.
        const double num = i % 2 == 0 ? any()
                                      : static_cast<double>(static_cast<int>(random() % 19) - 9);
        const double den = i % 3 == 0 ? any() : static_cast<double>(random() % 9 + 1);
        const model::Value v = model::RealPower(x, num, den);
        ASSERT_TRUE(IsSixByteRealOrNone(v)) << x << " " << num << " " << den;
    }
}

}  // namespace
