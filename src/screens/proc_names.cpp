// proc_names.cpp: the names of the screen, step and draw procedures.
#include <cstring>

#include "screens/screens.h"

namespace {

struct NamedProc {
    void (*proc)();
    const char* name;
};

#define PROC(p)                                                                                    \
    { reinterpret_cast<void (*)()>(p), #p }

const NamedProc Table[] = {
    PROC(EmptyScreenProc),
};

#undef PROC

} // namespace

const char* ProcName(void (*proc)()) {
    for (const NamedProc& n : Table)
        if (n.proc == proc) return n.name;
    return nullptr;
}

void (*ProcByName(const char* name))() {
    for (const NamedProc& n : Table)
        if (std::strcmp(n.name, name) == 0) return n.proc;
    return nullptr;
}
