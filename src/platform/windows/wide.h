// wide.h: UTF-8 and the UTF-16 of Windows' wide-character calls.
#pragma once

#include <string>

// UTF-8 to UTF-16 ("" for invalid UTF-8).
std::wstring WideFromUtf8(const std::string& utf8);

// UTF-16 to UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf8FromWide(const wchar_t* wide);

// A host path (UTF-8, '/' or '\' between components) as Windows' wide
// calls take it, with '\' between components.
std::wstring WidePath(const std::string& path);

// A path from Windows as a host path: UTF-8 with '/' between components,
// without the "\\?\" that the system puts before long or final paths.
std::string HostPathFromWide(const wchar_t* wide);
