// replay_main.cpp: the fuzz targets as a plain program for the test suite:
// "fuzz_replay NAME PATH..." runs the target NAME once on every file given
// or inside every folder given (in name order; a missing folder has
// nothing to replay); "fuzz_replay --list" prints the targets' names. A
// file whose name ends in ".hex" holds its input as hex digits, other
// characters ignored, so that kept inputs are text in the source tree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/targets.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Input(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (path.extension() != ".hex") return bytes;
    std::vector<uint8_t> out;
    int high = -1;
    for (uint8_t c : bytes) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        ListFuzzTargets();
        return 0;
    }
    const FuzzTarget* target = argc >= 2 ? FindFuzzTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s NAME [FILE | FOLDER]...  (NAME from --list)\n", argv[0]);
        return 2;
    }
    if (target->initialize) target->initialize(&argc, &argv);
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> files;
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else if (fs::exists(argv[i], ec)) {
            files.push_back(argv[i]);
        }
        for (const fs::path& f : files) {
            std::vector<uint8_t> bytes = Input(f);
            std::fprintf(stderr, "replaying %s (%zu bytes)\n", f.string().c_str(), bytes.size());
            target->testOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
