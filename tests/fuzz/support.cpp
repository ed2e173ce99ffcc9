// support.cpp: the fuzz targets' shared helpers.
#include "tests/fuzz/support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/tool/tool.h"

namespace fs = std::filesystem;

namespace {

std::string ScratchPath;

void RemoveScratch() {
    std::error_code ec;
    if (!ScratchPath.empty()) fs::remove_all(ScratchPath, ec);
}

} // namespace

void FuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

const std::string& FuzzScratch() {
    if (ScratchPath.empty()) {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string templ = (base / "yunmira-fuzz-XXXXXX").string();
        if (!mkdtemp(templ.data())) FuzzFail("scratch folder", __FILE__, __LINE__);
        ScratchPath = templ;
        std::atexit(RemoveScratch);
    }
    return ScratchPath;
}

std::string FuzzWrite(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = FuzzScratch() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) FuzzFail("scratch file written", __FILE__, __LINE__);
    return path;
}

std::vector<uint8_t> FuzzRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    return bytes;
}

int FuzzTool(const std::vector<std::string>& words, const std::string& stdoutPath) {
    std::vector<std::string> copy(words.begin() + 1, words.end());
    std::vector<char*> argv;
    for (std::string& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int saved = -1;
    if (!stdoutPath.empty()) {
        std::fflush(stdout);
        saved = dup(1);
        int fd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) FuzzFail("standard output file", __FILE__, __LINE__);
        dup2(fd, 1);
        close(fd);
    }
    int code = -1;
    for (const ToolFormat& f : ToolFormats())
        if (words[0] == f.name) code = f.run(static_cast<int>(copy.size()), argv.data());
    if (!stdoutPath.empty()) {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        } else {
            close(1);
        }
    }
    return code;
}

void FuzzToolRoundTrip(const uint8_t* data, size_t size, const std::string& format,
                       const std::string& build, const std::vector<std::string>& dumpWords,
                       const std::string& dumpedSource, bool dumpToStdout) {
    const std::string& dir = FuzzScratch();
    std::error_code ec;
    std::string source = FuzzWrite("source.txt", data, size);
    std::string first = dir + "/first.out", second = dir + "/second.out";
    fs::remove(first, ec);
    if (FuzzTool({format, build, source, first}) != 0) return;
    // Most sources are refused; only an accepted one needs a fresh dump folder.
    fs::remove_all(dir + "/dump", ec);
    fs::create_directories(dir + "/dump");
    std::vector<std::string> words = {format};
    for (const std::string& w : dumpWords)
        words.push_back(w == "OUT"                ? first
                        : w.rfind("DUMP", 0) == 0 ? dir + "/dump" + w.substr(4)
                                                  : w);
    std::string dumped = dir + "/dump/" + dumpedSource;
    FUZZ_CHECK(FuzzTool(words, dumpToStdout ? dumped : "") == 0);
    FUZZ_CHECK(FuzzTool({format, build, dumped, second}) == 0);
    FUZZ_CHECK(FuzzRead(first) == FuzzRead(second));
}

void FuzzScratchPictures(const std::string& sub) {
    std::error_code ec;
    fs::path from = fs::path(YUNMIRA_BINARY_DIR) / "demo-work" / sub;
    for (const auto& e : fs::directory_iterator(from, ec))
        if (e.path().extension() == ".png")
            fs::copy_file(e.path(), fs::path(FuzzScratch()) / e.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
}
