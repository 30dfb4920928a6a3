// Pictures and values must not change when the code underneath is made
// faster: every plot of items L, M, N and O in both coordinate modes, and the
// values zqtool prints over a grid of x, hashed and compared with a table
// recorded before any of that work.
//
// To record the table again (only when a picture is meant to change):
//   ZQ_GOLDEN_RECORD=/tmp/table.inc zqtests_screens --gtest_filter='Golden*'
// then replace golden_table.inc with that file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "golden/golden_cases.hpp"
#include "support/program_session.hpp"

namespace {

using golden::GoldenCase;

const std::map<std::string, std::string>& Table() {
    static const std::map<std::string, std::string> table = {
#include "golden/golden_table.inc"
    };
    return table;
}

// Appends the line to the file named by ZQ_GOLDEN_RECORD; false when not recording.
bool Record(const std::string& key, const std::string& value) {
    const char* path = std::getenv("ZQ_GOLDEN_RECORD");
    if (path == nullptr || *path == '\0') return false;
    std::ofstream out(path, std::ios::app);
    out << "{\"" << key << "\", \"" << value << "\"},\n";
    return true;
}

void ExpectRecorded(const std::string& key, const std::string& value) {
    if (Record(key, value)) GTEST_SKIP() << "recorded " << key;
    const auto found = Table().find(key);
    ASSERT_NE(found, Table().end()) << "no recorded entry for " << key;
    EXPECT_EQ(value, found->second) << key;
}

std::string TestName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = golden::GoldenCases()[info.param].name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

std::vector<std::size_t> CaseIndices() {
    std::vector<std::size_t> indices(golden::GoldenCases().size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return indices;
}

class GoldenPlots : public testing_support::ProgramFolder,
                    public ::testing::WithParamInterface<std::size_t> {
protected:
    // The hashes of the plot pictures, in the order they were shown.
    std::string PlotHashes(const GoldenCase& c, char mode) {
        model::FunctionSet set = c.set;
        set.coordMode = mode;
        const auto image = model::EncodeFunctionSet(set);
        WriteBytes("DEFAULT.ZQN", {image.begin(), image.end()});
        if (c.calibration) WriteBytes("ZQCAL.DAT", *c.calibration);
        const char* keys = c.typedAhead ? "{l<Enter>}{m<Enter>}{n<Enter>}{o<Enter>}h"
                                        : "l<Enter>m<Enter>n<Enter>o<Enter>h";
        const auto result = Run(keys);
        std::string hashes = "exit " + std::to_string(result.exitCode);
        bool pastTitle = false;  // the title is not a plot
        for (const host::Snapshot& s : result.snapshots) {
            pastTitle = pastTitle || s.textMode;
            if (pastTitle && !s.textMode) {
                hashes += " " + golden::HashText(s.image.data(), s.image.size());
            }
        }
        return hashes;
    }
};

TEST_P(GoldenPlots, EveryPlotInBothModesIsAsRecorded) {
    const GoldenCase c = golden::GoldenCases()[GetParam()];
    bool recorded = false;
    for (const char mode : {'R', 'P'}) {
        const std::string key = c.name + "/" + mode;
        const std::string hashes = PlotHashes(c, mode);
        if (Record(key, hashes)) {
            recorded = true;
            continue;
        }
        const auto found = Table().find(key);
        ASSERT_NE(found, Table().end()) << "no recorded entry for " << key;
        EXPECT_EQ(hashes, found->second) << key;
    }
    if (recorded) GTEST_SKIP() << "recorded " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPlots, ::testing::ValuesIn(CaseIndices()), TestName);

#ifdef ZQ_TOOL

class GoldenValues : public testing_support::ProgramFolder,
                     public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GoldenValues, ZqtoolPrintsTheRecordedValues) {
    const GoldenCase c = golden::GoldenCases()[GetParam()];
    const auto image = model::EncodeFunctionSet(c.set);
    WriteBytes("SET.ZQN", {image.begin(), image.end()});
    // The values recorded in full, 17 significant digits each.
    std::string command = "'" ZQ_TOOL "' eval SET.ZQN --digits 17";
    for (const std::string& x : golden::GoldenXs()) command += " " + x;
    command += " > values.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(Path("values.txt"), std::ios::binary);
    const std::string output{std::istreambuf_iterator<char>(in), {}};
    // A whole table of lines, one per x, so the hash is of something real.
    ASSERT_EQ(std::count(output.begin(), output.end(), '\n'),
              static_cast<long>(golden::GoldenXs().size()))
        << output.substr(0, 500);
    ExpectRecorded(c.name + "/values", "status " + std::to_string(status) + " " +
                                           golden::HashText(output.data(), output.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenValues, ::testing::ValuesIn(CaseIndices()), TestName);

#endif

}  // namespace
