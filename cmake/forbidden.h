// forbidden.h: read first by every file of the game and the tools that is
// not in src/platform/ (the build gives it with -include: see
// yunmira_forbid_machine_calls in cmake/modules.cmake). It turns a call of
// the C library's functions that open files, read or change the
// environment, or start or end the process into a compile error that names
// the function, so that only the platform talks to the machine, through
// functions that a port to another system writes again (files.h,
// host_paths.h, processes.h). The tests and the benchmarks are not the game
// and do without it.
//
// The headers that declare these names are read here first, so that their
// declarations are behind the macros and a later include of them reads
// nothing again. Each macro takes any arguments, so that a call of any form
// fails, and the comment above each group says what to use instead.
//
// scripts/check-layers looks for the same calls, and for those that a macro
// cannot catch without breaking the standard library's own headers: open,
// stat and the other POSIX calls, remove and rename (std::remove and
// list::remove share the name), std::filesystem (<chrono> names it).
//
// std::abort stays allowed: an assertion's stop for a broken invariant,
// which has nothing to keep. exit does not: the game ends by returning
// from main, so that the platform closes the window and keeps its place.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <iosfwd>

// The error is reported where the macro is used, with its file and line:
// "FILE:LINE: error: fopen is for src/platform/ only, see
// cmake/forbidden.h". The call itself is left as it was.
#define YUNMIRA_QUOTE(...) #__VA_ARGS__
#define YUNMIRA_PRAGMA(text) _Pragma(#text)
#define YUNMIRA_PRAGMA_OF(text) YUNMIRA_PRAGMA(text)
#define YUNMIRA_FORBIDDEN(name)                                                                    \
    YUNMIRA_PRAGMA_OF(GCC error YUNMIRA_QUOTE(name is for src/platform/ only, see cmake/forbidden.h))

// Files: ReadHostFile, WriteHostFileAtomic, CreateHostOutput (files.h).
#define fopen(...) YUNMIRA_FORBIDDEN(fopen) fopen(__VA_ARGS__)
#define freopen(...) YUNMIRA_FORBIDDEN(freopen) freopen(__VA_ARGS__)
#define fdopen(...) YUNMIRA_FORBIDDEN(fdopen) fdopen(__VA_ARGS__)
#define tmpfile(...) YUNMIRA_FORBIDDEN(tmpfile) tmpfile(__VA_ARGS__)
#define tmpnam(...) YUNMIRA_FORBIDDEN(tmpnam) tmpnam(__VA_ARGS__)
#define mkstemp(...) YUNMIRA_FORBIDDEN(mkstemp) mkstemp(__VA_ARGS__)
#define mkdtemp(...) YUNMIRA_FORBIDDEN(mkdtemp) mkdtemp(__VA_ARGS__)
#define realpath(...) YUNMIRA_FORBIDDEN(realpath) realpath(__VA_ARGS__)
#define ifstream YUNMIRA_FORBIDDEN(ifstream) ifstream
#define ofstream YUNMIRA_FORBIDDEN(ofstream) ofstream
#define fstream YUNMIRA_FORBIDDEN(fstream) fstream

// Processes: PlatformStartProgram, PlatformRunProgram (processes.h).
#define system(...) YUNMIRA_FORBIDDEN(system) system(__VA_ARGS__)
#undef popen // MinGW's <cstdio> makes it a name of _popen
#define popen(...) YUNMIRA_FORBIDDEN(popen) popen(__VA_ARGS__)
#define exit(...) YUNMIRA_FORBIDDEN(exit) exit(__VA_ARGS__)
#define _Exit(...) YUNMIRA_FORBIDDEN(_Exit) _Exit(__VA_ARGS__)
#define quick_exit(...) YUNMIRA_FORBIDDEN(quick_exit) quick_exit(__VA_ARGS__)
#define atexit(...) YUNMIRA_FORBIDDEN(atexit) atexit(__VA_ARGS__)
#define at_quick_exit(...) YUNMIRA_FORBIDDEN(at_quick_exit) at_quick_exit(__VA_ARGS__)

// The environment: the platform reads what it needs of it (files.h's
// UserDataDirectory, install_paths.h).
#define getenv(...) YUNMIRA_FORBIDDEN(getenv) getenv(__VA_ARGS__)
#define secure_getenv(...) YUNMIRA_FORBIDDEN(secure_getenv) secure_getenv(__VA_ARGS__)
#define setenv(...) YUNMIRA_FORBIDDEN(setenv) setenv(__VA_ARGS__)
#define unsetenv(...) YUNMIRA_FORBIDDEN(unsetenv) unsetenv(__VA_ARGS__)
#define putenv(...) YUNMIRA_FORBIDDEN(putenv) putenv(__VA_ARGS__)
#define clearenv(...) YUNMIRA_FORBIDDEN(clearenv) clearenv(__VA_ARGS__)
