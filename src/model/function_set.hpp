#pragma once
// The function set: everything the user defines, and byte for byte the
// function file. Each function keeps the constants of all five forms at once,
// so switching forms never loses what was typed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/real48.hpp"
#include "model/short_string.hpp"

namespace model {

enum FormKind : std::int16_t {
    PolynomialForm = 1,
    ProductForm = 2,
    TrigForm = 3,
    ExponentialForm = 4,
    LogarithmicForm = 5,
};

// The function file keeps five slots for each function, one per form, so the
// number of forms is fixed by the file's layout: a sixth form needs a new file.
inline constexpr int kFormCount = LogarithmicForm;

inline constexpr std::size_t kFormSlotSize = 203;
inline constexpr std::size_t kFunctionDefSize = kFormCount * kFormSlotSize;  // 1015
inline constexpr std::size_t kFunctionSetSize = 2085;

enum HCombination : std::int16_t {
    HFPlusG = 1,
    HFMinusG = 2,
    HGMinusF = 3,
    HFTimesG = 4,
    HFOverG = 5,
    HGOverF = 6,
    HFOfG = 7,
    HGOfF = 8,
};

// Codes from a file are taken as stored; these say whether one is meaningful.
constexpr bool IsFormKind(int code) { return code >= PolynomialForm && code <= kFormCount; }
constexpr bool IsHCombination(int code) { return code >= HFPlusG && code <= HGOfF; }

// The constants of one form. label, varLetter and slotTrigName are written
// only by SetStandardValues and otherwise carried through files.
struct FormSlot {
    std::array<Real48, 10> coef{};
    std::array<Real48, 10> expNum{};  // exponent p_k = expNum[k] / expDen[k]
    std::array<Real48, 10> expDen{};
    ShortString<10> label;
    char varLetter = 0;
    ShortString<10> slotTrigName;
};

struct FunctionDef {
    std::array<FormSlot, kFormCount> slots{};  // slot k (1..kFormCount) is slots[k - 1]
};

// Slot k of a definition, k = 1..kFormCount (a FormKind). A k outside that range can
// only come from a damaged file; it is clamped so it never reads out of bounds.
FormSlot& SlotOf(FunctionDef& def, int k);
const FormSlot& SlotOf(const FunctionDef& def, int k);

struct FunctionSet {
    FunctionDef fDef;
    FunctionDef gDef;
    std::int16_t fForm = 0;
    std::int16_t gForm = 0;
    std::int16_t hCombination = 0;
    ShortString<10> fTrigName;
    ShortString<10> gTrigName;
    // The plot window.
    Real48 xMin;
    Real48 xMax;
    Real48 yMin;
    Real48 yMax;
    std::int16_t pointCount = 0;
    char coordMode = 0;  // 'R' rectangular or 'P' polar
};

// The three functions of a set: F and G are defined, H is built from them.
enum class Function { F, G, H };

// F's definition (fDef) for F, G's (gDef) otherwise.
FunctionDef& DefinitionOf(FunctionSet& set, Function which);
const FunctionDef& DefinitionOf(const FunctionSet& set, Function which);
// The form code of F (fForm) for F, of G (gForm) otherwise.
int FormOf(const FunctionSet& set, Function which);

// The file image; any 2085 bytes decode and encode back unchanged.
std::array<std::uint8_t, kFunctionSetSize> EncodeFunctionSet(const FunctionSet& set);
FunctionSet DecodeFunctionSet(std::span<const std::uint8_t, kFunctionSetSize> bytes);

// The standard set (F a polynomial, G a product, H = F + G). Writes only the
// fields it names: bytes past string lengths keep their earlier content.
void SetStandardValues(FunctionSet& set);

}  // namespace model
