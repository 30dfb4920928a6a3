// Any bytes as a document, paged by the viewer with enough enter keys.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/headless_host.hpp"
#include "platform/halt.hpp"
#include "platform/machine.hpp"
#include "viewer/text_document_viewer.hpp"

// The viewer reads from the current folder: work in a folder of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zqgraph-fuzz-XXXXXX";
    if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream("DOC.TXT", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    host::HeadlessOptions options;
    for (std::size_t i = 0; i < size / 23 + 2; ++i) options.script.push_back({{13, false}});
    host::HeadlessHost headless(options);
    platform::StartMachine(headless);
    try {
        viewer::ShowTextDocument("DOC.TXT");
    } catch (const platform::Halt& halt) {
        if (halt.exitCode != 3) std::abort();  // only running out of keys may end it
    }
    return 0;
}
