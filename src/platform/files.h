// files.h: the game's data files.
//
// The game names its files as Windows paths relative to its folder
// ("img\start.im4"). Each is resolved inside the game directory: backslash and
// slash both separate components, each component is matched case-insensitively
// (original data often comes from a case-insensitive disk), and absolute paths
// or ".." are refused, so no data path can reach outside the game folder.
// Only regular files are read: a FIFO, a device or a folder under a file's
// name is refused without being opened, so nothing waits on it. A symbolic
// link is followed while it stays inside the folder it was found in (an
// install that links one data file to another plays as it is); a link that
// leads out of the folder is refused.
//
// The game writes its own files only as regular files inside its folders:
// each write makes a fresh temporary file beside the target ("NAME.yunmira-"
// and six letters or digits), flushes it and renames it over the name, so a
// link, FIFO or device that had the name is replaced, never written through,
// and a crash leaves the old file or the new one. A temporary of that name
// left by a killed write is removed by the next write of the same name.
//
// A game folder the player cannot write (a disc image, /usr/share), one
// installed with the program, and for root any folder root does not own,
// gets a per-game folder under $XDG_DATA_HOME/yunmira/ (~/.local/share when
// unset),
// named after the game folder: every file the game creates goes there, and
// every file is looked for there first, then in the game folder. A game
// folder that can be written is used in place, as the original did; its
// per-game folder then holds only the port's own settings.
//
// The handle functions keep the semantics of the _lopen family: a handle is a
// small non-negative number, FILE_ERROR (-1) reports every failure, a short
// read returns what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int FILE_ERROR = -1;

enum FileMode { FILE_READ = 0, FILE_WRITE = 1, FILE_READWRITE = 2 };
enum FileOrigin { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

// Sets the directory that game paths are resolved in (the game folder).
// Returns false when it is not a directory.
bool SetGameDirectory(const std::string& hostPath);

// Why SetGameDirectory refused a path, as the programs say it: "no such
// game folder: PATH", or "not a folder: PATH" for a file or another thing.
std::string GameDirectoryRefusal(const std::string& hostPath);

// The game directory as an absolute host path.
const std::string& GameDirectory();

// True when the game folder is written into (its files are used in place).
bool GameDirectoryWritable();

// Why the game folder is not written into: "read-only", "installed with the
// program" or "another user's folder" (for root); null when it is.
const char* GameDirectoryKeptBecause();

// The per-game folder of the current game folder as a host path (it may not
// exist yet; "" when there is no home to put it in). Its name is the game
// folder's own name and a hash of its absolute path, so two copies of one
// game keep their saves apart.
const std::string& PerGameDirectory();

// The folder that holds the per-game folders ($XDG_DATA_HOME/yunmira), ""
// when neither XDG_DATA_HOME nor HOME gives one.
std::string UserDataDirectory();

// Creates a host folder and those above it; true when it exists afterwards.
bool MakeHostDirectories(const std::string& hostPath);

// Resolves a game path to a host path. When mayCreate is true the last
// component may be missing (its name is then used as written) or be
// anything but a folder (a write replaces it). Returns false for a refused
// path or a missing file. For a read-only game folder the per-game folder is
// searched first (the first of the two that has the name decides), and a
// path to be created lies there (its folders are made as needed).
bool ResolveGamePath(const char* gamePath, bool mayCreate, std::string* hostPath);

// What a game path names, as a reader finds it.
enum GameFileState {
    GAME_FILE_THERE,       // a regular file inside the folder
    GAME_FILE_MISSING,     // nothing of that name (or a link to nothing)
    GAME_FILE_BAD_NAME,    // a name that leaves the folder (absolute, a drive, "..")
    GAME_FILE_LINK_OUT,    // a symbolic link that leads out of the folder
    GAME_FILE_NOT_REGULAR, // a folder, FIFO, device or socket
};
GameFileState GameFileStatus(const char* gamePath);

// A few words for a state: "missing", "refused: ..." (English, for the
// data check and the tools).
const char* GameFileStateText(GameFileState state);

// Makes a folder of game paths where the game writes (the game folder, or
// the per-game folder of a read-only one), and those above it; true when it
// is there afterwards. A link out of the folder is refused.
bool MakeGameSubfolder(const char* gamePath);

// Opens an existing regular file; returns a handle or FILE_ERROR.
int FileOpen(const char* gamePath, FileMode mode);

// Creates (or empties) a host file that a user names, for an output written
// as it goes (a recording of a session), and returns a handle for FileWrite
// and FileClose, or FILE_ERROR. A link or a FIFO at the path is written
// through, as a shell's redirection would.
int CreateHostOutput(const std::string& hostPath);

// Reads up to size bytes; returns the count read (0 at the end) or FILE_ERROR.
long FileRead(int handle, void* buffer, long size);

// Writes size bytes; returns the count written or FILE_ERROR.
long FileWrite(int handle, const void* buffer, long size);

// Moves the file position; returns the new position or FILE_ERROR.
long FileSeek(int handle, long offset, FileOrigin origin);

// The size of the open file in bytes, or FILE_ERROR.
long FileSize(int handle);

// Closes a handle; FILE_ERROR is ignored.
void FileClose(int handle);

// True when the game path names an existing regular file.
bool GameFileExists(const char* gamePath);

// Reads a whole game file. Fails (false) when it is missing or larger than
// maxBytes, so a lying file can never make a huge allocation.
bool ReadGameFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>* out);

// Replaces a game file atomically: a temporary file beside it is written,
// flushed and renamed over it, so a crash leaves the previous file intact.
bool WriteGameFileAtomic(const char* gamePath, const void* data, size_t size);

// Gives an existing game file a second name, replacing what had that name
// in one step: a hard link of the regular file where the file system has
// them, else an atomic copy of its bytes. Nothing is flushed: the data is
// already on disk under its first name. False when the file is missing or
// refused, or the new name cannot be made.
bool LinkGameFile(const char* fromGamePath, const char* toGamePath);

// Tests of crash safety: the hook is called as an atomic write reaches each
// step (1 the temporary file exists, 2 half the bytes are written, 3 all of
// them, 4 they are flushed and the file closed, 5 it has been renamed over
// the target). When it returns false the write stops there as if the
// program had died, leaving the disk as it is, and reports failure. Null
// (the default) removes it.
using AtomicWriteHook = bool (*)(int step);
void SetAtomicWriteHook(AtomicWriteHook hook);

// The same two operations on host paths that a user names (command-line
// files, the tools' inputs and outputs). The reader follows links and takes
// only a regular file (a FIFO is refused, not waited on). A host path that
// exists and is not a regular file (a symbolic link, a FIFO, a device) is
// written through instead of replaced.
bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out);

bool WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t size);

// Reads the whole of an input that a user names on the command line (a
// script), whatever it is: a regular file, or a FIFO or a device such as
// /dev/stdin or /dev/null, read to its end. Fails when it cannot be opened
// or more than maxBytes come.
bool ReadHostInput(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out);

// The game's own files at host paths (the port's settings, the game played
// last): read and written as game files are, the folder that holds the file
// standing for the game folder: only a regular file is read, a link only
// while it stays in that folder, and a write replaces the name whatever it
// was.
bool ReadOwnFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out);
bool WriteOwnFileAtomic(const std::string& hostPath, const void* data, size_t size);

// Reads a file below a folder of the game's (a catalogue under the game
// folder's "lang"): only a regular file, through a link only while it stays
// inside folder.
bool ReadFileInside(const std::string& folder, const std::string& hostPath, size_t maxBytes,
                    std::vector<uint8_t>* out);
