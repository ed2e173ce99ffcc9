// simplified.h: Traditional Chinese (as used in Taiwan) to Simplified
// Chinese (as used in mainland China), phrase by phrase, through OpenCC.
//
// The conversion takes the Taiwan phrases into account ("軟體" becomes
// "软件", not "软体"). Its dictionaries are read on the first start, which
// costs a few milliseconds and about a megabyte; nothing else of the game
// touches OpenCC.
#pragma once

#include <string>
#include <string_view>

// Loads the conversion; true when it is ready. A second call does nothing.
// False (with one line on standard error) when OpenCC's data is missing.
bool StartSimplified();

// The Simplified form of UTF-8 text; the text unchanged when the conversion
// is not started or fails.
std::string SimplifiedFromTraditional(std::string_view utf8);

// Releases the conversion (exit and tests).
void StopSimplified();
