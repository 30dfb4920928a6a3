#pragma once
// The function sets whose plots and values are pinned down by the golden
// table: the standard set, steep curves, poles, even roots, every form and
// combination, and damaged records, some under other calibrations.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/function_set.hpp"

namespace golden {

struct GoldenCase {
    std::string name;
    model::FunctionSet set;
    // Replaces the shipped ZQCAL.DAT when present.
    std::optional<std::vector<std::uint8_t>> calibration;
    // Keys typed ahead as well, so that an interrupted plot is pinned too.
    bool typedAhead = false;
};

// Made once: every test name and every test process start asks for them.
const std::vector<GoldenCase>& GoldenCases();

// x values for the value table: a fine grid over -10..10 and the edges of
// the six-byte range, written as a user would type them.
std::vector<std::string> GoldenXs();

// FNV-1a, 64 bits, as 16 hex digits.
std::string HashText(const void* data, std::size_t size);

}  // namespace golden
