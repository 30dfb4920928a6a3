#pragma once
// Each function keeps one colour on every screen: its curve, its caption and
// its edit screen.
#include "model/function_set.hpp"
#include "platform/colour.hpp"

namespace graphics {

constexpr platform::Colour FunctionColour(model::Function which) {
    switch (which) {
        case model::Function::F: return platform::kYellow;
        case model::Function::G: return platform::kLightBlue;
        default: return platform::kLightMagenta;
    }
}

}  // namespace graphics
