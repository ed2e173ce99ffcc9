// catalogue_fixture.h: catalogues for the tests, compiled by msgfmt from
// PO text.
#pragma once

#include <string>

#include "tests/support/support.h"

// One PO entry: msgctxt (none when empty), msgid, msgstr, as PO strings
// (escapes written as in a PO file).
inline std::string PoEntry(const std::string& context, const std::string& id,
                           const std::string& str) {
    std::string out = "\n";
    if (!context.empty()) out += "msgctxt \"" + context + "\"\n";
    return out + "msgid \"" + id + "\"\nmsgstr \"" + str + "\"\n";
}

// Compiles the entries (after a UTF-8 header) into path with msgfmt;
// false when msgfmt refuses them.
inline bool WriteCatalogue(const std::string& path, const std::string& entries) {
    std::string po = path + ".po";
    WriteTextFile(po,
                  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n" + entries);
    return RunProgram("/usr/bin/msgfmt", {"-o", path, po}).exitCode == 0;
}
