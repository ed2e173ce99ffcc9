// wide.cpp: UTF-8 and UTF-16 through Windows' own conversion.
#include "platform/windows/wide.h"

#include <windows.h>

// The first call only measures. The length is passed explicitly, so n counts no terminating zero
// and the string needs no trimming. Invalid input makes MB_ERR_INVALID_CHARS fail the call with 0,
// which ends in the empty string.
std::wstring WideFromUtf8(const std::string& utf8) {
    if (utf8.empty()) return L"";
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return L"";
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), n);
    return wide;
}

std::string Utf8FromWide(const wchar_t* wide) {
    if (!wide || !*wide) return "";
    // A length of -1 makes the count include the terminating zero: "A" gives n = 2, and the last
    // byte is popped below.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide = WideFromUtf8(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

std::string HostPathFromWide(const wchar_t* wide) {
    std::wstring w = wide ? wide : L"";
    // The UNC form is tested first because it also begins with the shorter prefix.
    // "\\?\UNC\srv\share" loses its 8 characters, becomes "\\srv\share" and leaves here as
    // "//srv/share".
    if (w.rfind(L"\\\\?\\UNC\\", 0) == 0)
        w = L"\\\\" + w.substr(8);
    else if (w.rfind(L"\\\\?\\", 0) == 0)
        w = w.substr(4);
    for (wchar_t& c : w)
        if (c == L'\\') c = L'/';
    return Utf8FromWide(w.c_str());
}
