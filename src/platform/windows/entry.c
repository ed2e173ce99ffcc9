/* entry.c: where the programs start on Windows. Windows hands a program
 * its command line in UTF-16; each program's main takes UTF-8, as on every
 * other system, so that a game folder named in any script works on any
 * system locale.
 *
 * yunmira.exe and yunmira-setup.exe are window programs (the GUI
 * subsystem): started from Explorer, no console appears. Started from a
 * console, they attach to it, so that --help, --version, --check-data and
 * the headless runner print there; output sent to a file or a pipe goes
 * there as it is. (Windows' command prompt does not wait for a window
 * program: "start /wait yunmira.exe --check-data" waits for its exit code.)
 * This file is C so that it may call the program's main. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv);

/* True when the standard handle leads somewhere (a console, a file, a pipe). */
static int Connected(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != NULL && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

static void UseParentConsole(void) {
    int out = Connected(STD_OUTPUT_HANDLE), err = Connected(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) freopen("CONOUT$", "w", stdout);
        if (!err) freopen("CONOUT$", "w", stderr);
    }
    /* The programs write UTF-8 and plain '\n', the same bytes as elsewhere. */
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
}

int wmain(int argc, wchar_t** wargv) {
    UseParentConsole();
    char** argv = (char**)calloc((size_t)argc + 1, sizeof(char*));
    if (!argv) return 1;
    for (int i = 0; i < argc; ++i) {
        int n = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, NULL, 0, NULL, NULL);
        argv[i] = (char*)malloc(n > 0 ? (size_t)n : 1);
        if (!argv[i]) return 1;
        argv[i][0] = 0;
        if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, argv[i], n, NULL, NULL);
    }
    /* The arguments live as long as the program. */
    return main(argc, argv);
}
