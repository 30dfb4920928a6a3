#pragma once
// A machine already in graphics mode, drawing on page 0, with helpers to
// read the page.
#include <gtest/gtest.h>

#include "platform/graphics_library.hpp"
#include "support/machine_fixture.hpp"

namespace testing_support {

class GraphicsTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        int driver = platform::kDetect, mode = 0;
        platform::InitGraph(driver, mode, "");
        ASSERT_EQ(platform::GraphResult(), platform::kGraphicsOk);
        platform::SetGraphMode(1);
    }

    int Pixel(int x, int y) {
        const auto& display = Display();
        return display.pages[display.activePage][y * platform::kScreenWidth + x];
    }
    // How many pixels of the active page have the colour.
    int Count(int colour) {
        const auto& display = Display();
        int n = 0;
        for (auto p : display.pages[display.activePage]) n += p == colour;
        return n;
    }
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    };
    // The smallest box holding every pixel of the colour.
    Box BoundsOf(int colour) {
        Box box;
        for (int y = 0; y < platform::kScreenHeight; ++y) {
            for (int x = 0; x < platform::kScreenWidth; ++x) {
                if (Pixel(x, y) != colour) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
};

}  // namespace testing_support
