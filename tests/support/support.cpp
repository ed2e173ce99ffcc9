// support.cpp: scratch folders and child processes for the tests.
#include "tests/support/support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Never destroyed, so that the cleanup below can still read it at exit.
std::vector<std::string>& TempDirs() {
    static auto* dirs = new std::vector<std::string>;
    return *dirs;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        for (const std::string& d : TempDirs())
            std::filesystem::remove_all(d, ec);
    }
} cleanup;

// The build's binaries: named in the environment, else found from the test
// binary (build/tests/test_x beside build/src/yunmira).
std::string BuildBinary(const char* env, const char* relative) {
    const char* v = std::getenv(env);
    if (v && *v) return v;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return (std::filesystem::path(self).parent_path().parent_path() / relative).string();
}

} // namespace

std::string MakeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "yunmira-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    TempDirs().push_back(templ);
    return templ;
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

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd) {
    std::string dir = MakeTempDir();
    std::string outPath = dir + "/out", errPath = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
        _exit(127);
    }
    RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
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

RunResult RunHeadless(const std::string& gameDir, const std::string& script,
                      const std::vector<std::string>& extraArgs) {
    std::string scriptPath = MakeTempDir() + "/script.txt";
    WriteTextFile(scriptPath, script);
    std::vector<std::string> args = {"--headless", "--script", scriptPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.push_back(gameDir);
    return RunProgram(GameBinary(), args);
}
