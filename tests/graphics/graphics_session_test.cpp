// What the start-up check finds belongs to the machine it ran on.
#include "graphics/graphics_session.hpp"

#include <gtest/gtest.h>

#include "host/headless_host.hpp"
#include "platform/machine.hpp"
#include "support/program_session.hpp"

namespace {

class GraphicsSession : public testing_support::ProgramFolder {};

TEST_F(GraphicsSession, ANewMachineForgetsTheLastRunsHardwareCheck) {
    // A Hercules card is refused after the check has recorded it.
    ASSERT_EQ(Run("x", 7).exitCode, 0);
    host::HeadlessHost fresh{host::HeadlessOptions{}};
    platform::StartMachine(fresh);
    EXPECT_EQ(graphics::Globals().graphDriver, 0);
    EXPECT_EQ(graphics::Globals().maxX, 639);
    EXPECT_EQ(graphics::Globals().maxY, 349);
}

}  // namespace
