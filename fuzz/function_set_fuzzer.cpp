// Any function set with any x: evaluation and the number texts of every
// value, and any text as a typed number or exponent.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/evaluation.hpp"
#include "model/function_set.hpp"
#include "model/number_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Short inputs are padded with zeros, so every input is a set and an x.
    std::array<std::uint8_t, model::kFunctionSetSize + sizeof(double)> padded{};
    std::memcpy(padded.data(), data, std::min(size, padded.size()));
    std::span<const std::uint8_t, model::kFunctionSetSize> record(padded.data(),
                                                                  model::kFunctionSetSize);
    const model::FunctionSet set = model::DecodeFunctionSet(record);
    double x = 0;
    std::memcpy(&x, padded.data() + model::kFunctionSetSize, sizeof x);
    for (const model::Value& value :
         {model::EvaluateFunction(x, set, model::Function::F),
          model::EvaluateFunction(x, set, model::Function::G), model::EvaluateH(x, set)}) {
        if (!model::IsUndefined(value)) (void)model::NumberToText(model::ToReal48(*value));
    }
    for (const model::FormSlot& slot : set.fDef.slots) {
        for (const auto& value : slot.coef) (void)model::NumberToText(value);
    }
    const std::size_t used = std::min(size, padded.size());
    const std::string_view text(reinterpret_cast<const char*>(data) + used, size - used);
    (void)model::ParseNumber(text);
    (void)model::ParseFraction(text);
    (void)model::IsTrigName(text);
    return 0;
}
