// tool_in_process.h: yunmira-tool's formats run in the test's own process,
// with what they write to standard output and standard error kept: where a
// test or a fixture runs the tool many times, starting a program each time
// costs most of the test (most of a second each under the sanitizers). The
// test binary links yunmira_tool.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/support.h"
#include "tools/tool/tool.h"

// words as on the tool's command line: the format's name first.
inline RunResult RunToolInProcess(std::vector<std::string> words) {
    RunResult result;
    static const std::string dir = MakeTempDir();
    std::string paths[2] = {dir + "/out", dir + "/err"};
    int saved[2];
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
        saved[i] = dup(i + 1);
        int fd = open(paths[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(fd, i + 1);
        close(fd);
    }
    std::vector<char*> argv;
    for (size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);
    result.exitCode = -1;
    for (const ToolFormat& f : ToolFormats())
        if (words[0] == f.name)
            result.exitCode = f.run(static_cast<int>(argv.size()) - 1, argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
        dup2(saved[i], i + 1);
        close(saved[i]);
    }
    result.out = ReadTextFile(paths[0]);
    result.err = ReadTextFile(paths[1]);
    return result;
}
