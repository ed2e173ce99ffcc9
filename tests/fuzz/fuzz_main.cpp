// fuzz_main.cpp: every fuzz target under libFuzzer in one program. The
// target is chosen by the flag --target=NAME (libFuzzer ignores flags that
// start with "--", and passes them on to the processes it starts) or, when
// there is none, by the environment variable YUNMIRA_FUZZ_TARGET; --list
// prints the targets' names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/targets.h"

namespace {

const FuzzTarget* Chosen = nullptr;

const char* TargetName(int argc, char** argv) {
    const char* flag = "--target=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return argv[i] + std::strlen(flag);
    return std::getenv("YUNMIRA_FUZZ_TARGET");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strcmp((*argv)[i], "--list") == 0) {
            ListFuzzTargets();
            std::exit(0);
        }
    const char* name = TargetName(*argc, *argv);
    Chosen = name ? FindFuzzTarget(name) : nullptr;
    if (!Chosen) {
        std::fprintf(stderr, "%s: no fuzz target %s; --target=NAME chooses one of:\n", (*argv)[0],
                     name ? name : "given");
        std::fflush(stdout);
        ListFuzzTargets();
        std::exit(2);
    }
    return Chosen->initialize ? Chosen->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return Chosen->testOneInput(data, size);
}
