// host_files.h: the operating system's files, under the game's file rules
// (files.cpp) and the fonts. One implementation per system: posix/ and
// windows/, chosen when the program is built.
//
// Host paths are UTF-8 with '/' between components (Windows takes either
// separator; a Windows path starts with its drive, "C:/Games/..."). Handles
// are small non-negative numbers, -1 for every failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when the path names a folder (links followed).
bool HostIsDirectory(const std::string& path);

// True when something exists at the path (links followed).
bool HostExists(const std::string& path);

// True when the path names a regular file (links followed).
bool HostIsRegularFile(const std::string& path);

// True when the path names something that is not a regular file and that
// a replacing rename would not write into: a symbolic link, a FIFO, a
// device, a Windows reparse point.
bool HostIsSpecialFile(const std::string& path);

// The names in a folder, without "." and ".."; false when it cannot be read.
bool HostListDirectory(const std::string& path, std::vector<std::string>* names);

// Creates one folder; true when it was made or is already a folder.
bool HostMakeDirectory(const std::string& path);

// The absolute path with links and "." and ".." resolved; false when the
// path does not exist.
bool HostAbsolutePath(const std::string& path, std::string* absolute);

// True when this user may create files in the folder.
bool HostCanWriteDirectory(const std::string& path);

// The folder that holds the per-game folders: $XDG_DATA_HOME/yunmira or
// ~/.local/share/yunmira, on Windows the user's application data folder
// (%APPDATA%/Yunmira). "" when there is none.
std::string HostUserDataDirectory();

// How a file is opened.
enum class HostOpenMode { Read, Write, ReadWrite, Create };

// Opens a file (Create makes it, or empties it, for writing); -1 on failure.
int HostOpen(const std::string& path, HostOpenMode mode);

// Reads up to size bytes at the file position; the count, 0 at the end, -1.
long HostRead(int handle, void* buffer, long size);

// Reads up to size bytes at offset, for a handle that is only read this
// way (where the file position is afterwards is not said).
long HostReadAt(int handle, uint64_t offset, void* buffer, long size);

// Writes all size bytes; the count or -1.
long HostWrite(int handle, const void* buffer, long size);

// Moves the file position (whence: 0 start, 1 current, 2 end); the new
// position or -1.
long HostSeek(int handle, long offset, int whence);

// The size of an open regular file, or -1 (also for a FIFO or a device).
long HostFileSize(int handle);

// Closes a handle; -1 is ignored.
void HostClose(int handle);

// Replaces a file with new contents in one step: a temporary file beside
// it is written, flushed to the disk and renamed over it, and the rename
// itself is made durable. hook (may be null) is asked at each step as
// files.h's AtomicWriteHook describes; when it says stop, the write ends
// there as if the program had died.
bool HostReplaceFile(const std::string& path, const void* data, size_t size,
                     bool (*hook)(int step));

// Gives an existing file a second name by a hard link renamed over the
// target in one step; false when the file system has no hard links.
bool HostLinkReplacing(const std::string& from, const std::string& to);
