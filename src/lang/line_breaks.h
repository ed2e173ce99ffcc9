// line_breaks.h: where UTF-8 text may be broken into lines, by the Unicode
// line-breaking rules (libunibreak).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The break opportunity after each byte of text, in *breaks (one entry per
// byte): LineBreakAllowed or LineBreakMandatory after the last byte of a
// character where a line may or must end, LineBreakNone elsewhere (also
// inside a character). language is a code such as "en" or "zh_CN"; it
// tunes the rules for some languages.
enum LineBreak : char { LineBreakMandatory = 0, LineBreakAllowed = 1, LineBreakNone = 2 };
void FindLineBreaks(const char* utf8, size_t length, const char* language,
                    std::vector<char>* breaks);
