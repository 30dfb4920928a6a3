// The shipped documents are paged by the text viewer after a six-space
// indent on an 80-column screen: a longer line wraps and spoils the page,
// and the viewer reads DOS text, so every line must end in CR LF.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 80 columns less the indent of 6.
constexpr std::size_t kMaxLineLength = 74;

std::filesystem::path DataDir() {
#ifdef ZQ_DATA_DIR
    // The build must define this macro as something a path can be made from, such as a quoted
    // string.
    return ZQ_DATA_DIR;
#else
    // Without the build's copies, check the sources next to this test.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
#endif
}

// Keeps a file that can't be opened apart from an empty one, so the two fail with different
// messages.
struct Document {
    std::string bytes;
    bool opened = false;
};

Document ReadDocument(const std::filesystem::path& path) {
    Document doc;
    // Binary mode keeps CR LF as stored. Text mode on Windows would drop the CR, and each line
    // would be reported as lacking it.
    std::ifstream in(path, std::ios::binary);
    doc.opened = static_cast<bool>(in);
    doc.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return doc;
}

// Line numbers (from 1) are collected so a failure names the lines to fix.
struct LineFaults {
    std::vector<std::size_t> missingCr;
    std::vector<std::size_t> tooLong;
    std::vector<std::size_t> unprintable;
    bool unterminatedLast = false;
};

LineFaults FindFaults(const std::string& bytes) {
    LineFaults faults;
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < bytes.size()) {
        ++number;
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            faults.unterminatedLast = true;
        }
        const std::size_t end = (lf == std::string::npos) ? bytes.size() : lf;
        std::size_t contentEnd = end;
        if (lf != std::string::npos) {
            // The first test is needed for an empty line, where the byte before LF belongs to the
            // previous line or, at the start of the file, doesn't exist.
            if (end > start && bytes[end - 1] == '\r') {
                --contentEnd;
            } else {
                faults.missingCr.push_back(number);
            }
        }
        if (contentEnd - start > kMaxLineLength) {
            faults.tooLong.push_back(number);
        }
        for (std::size_t i = start; i < contentEnd; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            // Accepts 32 to 126. A tab (9), a CR inside the line (13) and bytes of 127 or more are
            // rejected; the first one found settles the line.
            if (c < 32 || c > 126) {
                faults.unprintable.push_back(number);
                break;
            }
        }
        start = (lf == std::string::npos) ? bytes.size() : lf + 1;
    }
    return faults;
}

std::string Lines(const std::vector<std::size_t>& numbers) {
    std::string text;
    for (std::size_t n : numbers) {
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    }
    return text;
}

class ShippedDocument : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedDocument, FitsTheViewerPage) {
    const std::filesystem::path path = DataDir() / GetParam();
    const Document doc = ReadDocument(path);
    ASSERT_TRUE(doc.opened) << path << " is missing";
    // Without this an empty file would pass, since FindFaults has nothing to report for it.
    ASSERT_FALSE(doc.bytes.empty()) << path << " is empty";

    const LineFaults faults = FindFaults(doc.bytes);
    EXPECT_FALSE(faults.unterminatedLast) << "the last line has no CR LF";
    EXPECT_TRUE(faults.missingCr.empty()) << "LF without CR on lines " << Lines(faults.missingCr);
    EXPECT_TRUE(faults.tooLong.empty())
        << "longer than " << kMaxLineLength << " characters: lines " << Lines(faults.tooLong);
    EXPECT_TRUE(faults.unprintable.empty())
        << "tab, stray CR or non-ASCII character on lines " << Lines(faults.unprintable);
}

INSTANTIATE_TEST_SUITE_P(Documents, ShippedDocument,
                         ::testing::Values("ZQ_INTRO.TXT", "ZQ_INSTR.TXT"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Cuts the name before the dot, which GoogleTest doesn't allow in a
                             // test name: ZQ_INTRO.TXT becomes ZQ_INTRO. The eight-character names
                             // must stay distinct.
                             return std::string(info.param).substr(0, 8);
                         });

}  // namespace
