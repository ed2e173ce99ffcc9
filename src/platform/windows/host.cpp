// host.cpp: the operating system services both backends share, on
// Windows: clocks, sleeping, local time, the single-instance lock and
// starting programs.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/host_files.h"
#include "platform/host_processes.h"
#include "platform/processes.h"
#include "platform/windows/wide.h"

#include <windows.h>

uint64_t HostMonotonicNs() {
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    uint64_t ticks = static_cast<uint64_t>(now.QuadPart);
    uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
    return ticks / perSecond * 1000000000ull + ticks % perSecond * 1000000000ull / perSecond;
}

void HostSleepUntilNs(uint64_t deadlineNs) {
    // SDL asks Windows for its 1 ms timer resolution while it runs, so a
    // sleep ends within a millisecond of its time.
    for (uint64_t now = HostMonotonicNs(); now < deadlineNs; now = HostMonotonicNs())
        Sleep(static_cast<DWORD>((deadlineNs - now + 999999) / 1000000));
}

PlatformLocalTime PlatformGetLocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wDayOfWeek};
}

uint32_t PlatformUnixTime() {
    return static_cast<uint32_t>(time(nullptr));
}

bool PlatformAcquireInstanceLock(const std::string& lockName) {
    // A named mutex in the session's own namespace: one per user session
    // and lock name. Its handle stays open, and so held, until the process ends.
    std::string key = lockName + "|" + PlatformDesktopIdentity();
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(key));
    std::wstring name = WideFromUtf8(std::string("Local\\yunmira-") + hash);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex) return true; // nobody can be kept out without one
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

std::string PlatformProgramDirectory() {
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return ".";
    path.resize(n);
    std::string host = HostPathFromWide(path.c_str());
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? "." : host.substr(0, slash);
}

namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted when it has to be (a space, a tab, a quote, or nothing).
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

std::string HostProgramFile(const char* programName) {
    std::string path = PlatformProgramDirectory() + "/" + programName + ".exe";
    return HostTargetKindOf(path) == HOST_REGULAR ? path : "";
}

bool HostStartDetached(const std::string& path, const std::vector<std::string>& args) {
    std::wstring program = WidePath(path);
    std::wstring commandLine = Quoted(program);
    for (const std::string& a : args)
        commandLine += L" " + Quoted(WideFromUtf8(a));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Not waited for: the handles are closed at once and the program runs on.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool PlatformRunProgram(const std::string& program, const std::vector<std::string>& args,
                        bool quiet, std::string* errors) {
    constexpr size_t MaxErrorBytes = 64 * 1024;
    // A bare name is looked for on PATH (with .exe) by CreateProcessW itself.
    std::wstring commandLine = Quoted(WideFromUtf8(program));
    for (const std::string& a : args)
        commandLine += L" " + Quoted(WideFromUtf8(a));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul = INVALID_HANDLE_VALUE, readEnd = nullptr, writeEnd = nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    if (quiet) {
        nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
        startup.hStdOutput = nul;
    }
    if (errors) {
        errors->clear();
        // Only the writing end is the child's.
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        startup.hStdError = writeEnd;
    }
    PROCESS_INFORMATION process{};
    bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (errors) {
        CloseHandle(writeEnd);
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) {
            size_t room = MaxErrorBytes - std::min(errors->size(), MaxErrorBytes);
            errors->append(buffer, std::min(static_cast<size_t>(n), room));
        }
        CloseHandle(readEnd);
        while (!errors->empty() && (errors->back() == '\n' || errors->back() == '\r'))
            errors->pop_back();
    }
    if (!started) {
        if (errors) *errors = "cannot start " + program;
        return false;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code == 0;
}
