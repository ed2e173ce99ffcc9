// support.cpp: scratch folders and child processes for the tests.
#include "tests/support/support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/demo/video_writer.h"

namespace {

// Never destroyed, so that the cleanup below can still read it at exit.
std::vector<std::string>& TempDirs() {
    static auto* dirs = new std::vector<std::string>;
    return *dirs;
}

// The destructor runs at normal exit, when static objects are destroyed. A process that ends
// through _exit or abort skips it, which RunProgram's child relies on.
struct Cleanup {
    ~Cleanup() {
        // With an error_code, remove_all reports failure without throwing, so a folder that cannot
        // be removed neither throws out of the destructor nor stops the loop.
        std::error_code ec;
        for (const std::string& d : TempDirs())
            std::filesystem::remove_all(d, ec);
    }
} cleanup;

// The build's binaries: named in the environment, else found from the test
// binary (build/tests/test_x beside build/src/yunmira).
std::string BuildBinary(const char* env, const char* relative) {
    const char* v = std::getenv(env);
    // A variable that is set but empty counts as unset.
    if (v && *v) return v;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The first parent_path drops the binary's name, the second its folder: from /b/tests/test_x
    // and "demo" comes /b/demo.
    return (std::filesystem::path(self).parent_path().parent_path() / relative).string();
}

} // namespace

std::string MakeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "yunmira-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so templ must be a writable string ending in them;
    // afterwards it holds the real folder name.
    if (!mkdtemp(templ.data())) std::abort();
    TempDirs().push_back(templ);
    return templ;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // Copied before setenv or unsetenv below, since either may invalidate the pointer getenv
    // returned.
    if (old) old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    // had_ tells a variable that was unset from one that was set to an empty text; old_ is empty
    // in both cases. Objects for the same name must end in the reverse order of their making to
    // restore the first value.
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Output goes to files in a fresh scratch folder rather than through pipes, so the child cannot
// block on a full pipe while the parent waits, and both files are read only once it has ended.
// execv does not search PATH, and it runs after the chdir, so a relative program path is resolved
// from cwd.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd) {
    std::string dir = MakeTempDir();
    std::string outPath = dir + "/out", errPath = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A program that reads standard input gets end of file at once instead of waiting on the
        // test's terminal.
        int in = open("/dev/null", O_RDONLY);
        dup2(out, 1);
        dup2(err, 2);
        dup2(in, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the static destructors, so the child's copy
        // of cleanup does not delete the scratch folders the parent still uses.
        _exit(127);
    }
    RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal end gives the program's own code, with 126 for a failed chdir and 127 for a failed
    // execv; death by a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadTextFile(outPath);
    r.err = ReadTextFile(errPath);
    return r;
}

std::string SourceDirectory() {
    return YUNMIRA_SOURCE_DIR;
}

std::string GameBinary() {
    return BuildBinary("YUNMIRA_BIN", "src/yunmira");
}
std::string ToolBinary() {
    return BuildBinary("YUNMIRA_TOOL", "tools/yunmira-tool");
}
std::string BuiltDemo() {
    return BuildBinary("YUNMIRA_DEMO", "demo");
}
std::string BuiltDemoWork() {
    return BuildBinary("YUNMIRA_DEMO_WORK", "demo-work");
}
std::string CopyBuiltDemo(std::string* error) {
    std::error_code ec;
    // The presence of system.tvx stands for a built demo. error must not be null, as both failure
    // paths write to it.
    if (!std::filesystem::is_regular_file(BuiltDemo() + "/system.tvx", ec)) {
        *error = "no demo built at " + BuiltDemo();
        return "";
    }
    std::string copy = MakeTempDir() + "/demo";
    std::filesystem::copy(BuiltDemo(), copy, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        *error = "demo not copied: " + ec.message();
        return "";
    }
    return copy;
}

void WriteDefaultSystemTvx(const std::string& gameDir) {
    // The configurator's defaults: magic, version 2.01, hot keys F5 F7 F8
    // F6 Esc F4 F10, the system keyboard in slot 0, music and effects on.
    std::string c(4805, '\0');
    c.replace(0, 17, "Torvex 4P (v2.01)");
    const unsigned char version[4] = {0xD7, 0xA3, 0x00, 0x40}; // 2.01f
    c.replace(17, 4, reinterpret_cast<const char*>(version), 4);
    const unsigned char hotKeys[7] = {63, 65, 66, 64, 1, 62, 68};
    // Each replace swaps equal lengths, so the size stays 4805: the hot keys fill bytes 4653 to
    // 4659, the keyboard 4661 to 4676, and the two switches are 4793 and 4797.
    c.replace(273 + 4380, 7, reinterpret_cast<const char*>(hotKeys), 7);
    const unsigned char keyboard[16] = {0x61, 0x2B, 0x1D, 0x6F, 0xA0, 0xD5, 0xCF, 0x11,
                                        0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};
    c.replace(273 + 4388, 16, reinterpret_cast<const char*>(keyboard), 16);
    c[273 + 4520] = 1;
    c[273 + 4524] = 1;
    WriteTextFile(gameDir + "/system.tvx", c);
}

void WriteQuietGameData(const std::string& gameDir) {
    namespace fs = std::filesystem;
    if (!fs::exists(gameDir + "/system.tvx")) WriteDefaultSystemTvx(gameDir);
    std::string empty = MakeTempDir();
    auto make = [&](const std::string& file, const std::vector<std::string>& args) {
        std::string path = gameDir + "/" + file;
        // A file already there is kept, so a test can put its own in place before the call.
        if (fs::exists(path)) return;
        fs::create_directories(fs::path(path).parent_path());
        std::vector<std::string> all = args;
        all.push_back(path);
        RunProgram(ToolBinary(), all);
    };
    for (const char* archive :
         {"img/story.im4", "img/start.im4", "img/yesno.im4", "img/day.im4", "img/propget.im4"})
        make(archive, {"im4", "pack", empty});
    // Written only now, because the archives above are packed from this same folder while it is
    // still empty.
    WriteTextFile(empty + "/table.txt", "");
    WriteTextFile(empty + "/story.txt", "header 0\n");
    make("prop.pro", {"prop", "build", empty + "/table.txt"});
    make("vg/vg.vg", {"vg", "build", empty + "/table.txt"});
    make("story/story.sty", {"sty", "compile", empty + "/story.txt"});
    // The opening video: one picture lasting a millisecond, so that the
    // title follows in the frame where it would without a video.
    if (!fs::exists(gameDir + "/open.avi")) {
        VideoWriterOptions o;
        o.videoCodec = "mpeg4";
        o.audioCodec = "";
        o.width = 16;
        o.height = 12;
        o.framesPerSecond = 1000;
        o.frameCount = 1;
        std::string error;
        WriteVideo(
            gameDir + "/open.avi", o, [](int, uint8_t*) {}, {}, &error);
    }
}

RunResult RunHeadless(const std::string& gameDir, const std::string& script,
                      const std::vector<std::string>& extraArgs) {
    if (!std::filesystem::exists(gameDir + "/system.tvx")) WriteDefaultSystemTvx(gameDir);
    std::string scriptPath = MakeTempDir() + "/script.txt";
    WriteTextFile(scriptPath, script);
    std::vector<std::string> args = {"--headless", "--script", scriptPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back(gameDir);
    return RunProgram(GameBinary(), args);
}

// Scans the text without parsing it: the first "key": counts at whatever depth it stands, and no
// space may precede the colon. For key a in {"a":[1,2],"b":3} the value starts at index 5, the
// comma inside the brackets is passed at depth 1, and the one at index 10 ends it, giving [1,2].
std::string JsonKey(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "<missing>";
    at += key.size() + 3;
    int depth = 0;
    bool quoted = false;
    size_t end = at;
    for (; end < json.size(); ++end) {
        char c = json[end];
        if (quoted) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++end;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the enclosing object or array, so it ends a
            // last value that no comma follows.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return json.substr(at, end - at);
}

// at must be below bytes.size(), as the index is not checked.
std::vector<uint8_t> WithByte(const std::vector<uint8_t>& bytes, size_t at, uint8_t value) {
    std::vector<uint8_t> b = bytes;
    b[at] = value;
    return b;
}

// n may be at most bytes.size(); 0 gives an empty file.
std::vector<uint8_t> CutTo(const std::vector<uint8_t>& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<uint8_t> WithByteMore(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> b = bytes;
    b.push_back(0);
    return b;
}
