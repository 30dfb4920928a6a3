// Random keys through every screen: whatever is pressed, the program ends
// only by Quit (0) or by running out of keys (3), never by a fault.
// ZQ_SOAK_KEYS sets how many keys in all (make soak sends a million).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/program_session.hpp"

namespace {

struct WeightedKeys {
    int weight;
    std::vector<std::string> keys;
};

// Keys the screens use, weighted towards those that move and enter; the
// letters that quit are rare so that sessions go deep.
const std::vector<WeightedKeys> kKeys = {
    {14, {"a", "b", "c", "d", "e", "f", "i", "j", "k", "l", "m", "n", "o", "p"}},
    {20, {"<Up>", "<Down>", "<Left>", "<Right>"}},
    {12, {"<Enter>"}},
    {5, {"<Esc>"}},
    {4, {"<Backspace>"}},
    {16, {"0", "1", "2", "3", "4", "5", "7", "8", "9", ".", "-", "+", "/"}},
    {6, {"s", "i", "n", "c", "o", "t", "a", "e", "P", "R", "x", "_", "Q", "Z", "g"}},
    {3, {"<Home>", "<End>", "<PgUp>", "<PgDn>", "<Ins>", "<Del>", "<F1>", "<F10>", "<Tab>"}},
    {2, {"{l<Enter>}", "{n<Enter>}", "{p<Enter>}", "{12<Enter>}"}},
    {1, {"6", "h", "<<", " ", "~"}},
};

std::string RandomScript(std::mt19937& random, int keys) {
    int total = 0;
    for (const auto& group : kKeys) total += group.weight;
    std::string script;
    for (int i = 0; i < keys; ++i) {
        int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
        for (const auto& group : kKeys) {
            if (pick < group.weight) {
                script += group.keys[std::uniform_int_distribution<std::size_t>(
                    0, group.keys.size() - 1)(random)];
                break;
            }
            pick -= group.weight;
        }
    }
    return script;
}

int SoakKeys() {
    const char* value = std::getenv("ZQ_SOAK_KEYS");
    return value != nullptr ? std::max(1, std::atoi(value)) : 12000;
}

class KeyFuzz : public testing_support::ProgramFolder {};

TEST_F(KeyFuzz, NoKeysEndTheProgramOtherThanByQuitOrRunningOut) {
    keepSnapshots_ = false;
    constexpr int kKeysPerSession = 300;
    std::mt19937 random(20261220);
    const int sessions = SoakKeys() / kKeysPerSession + 1;
    for (int session = 0; session < sessions; ++session) {
        const std::string script = RandomScript(random, kKeysPerSession);
        const auto result = Run(script);
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 3)
            << "session " << session << " ended with " << result.exitCode << "\n"
            << result.errorOutput << "\nkeys: " << script;
    }
}

}  // namespace
