// host_files.h: the operating system's file calls that files.cpp builds the
// game's file rules on, each small enough to be written again for another
// system: posix/host_files.cpp and windows/host_files.cpp, one of which the
// build takes. Paths are host paths (UTF-8, '/' between components; on
// Windows they begin with the drive, "C:/Games/..."); a handle is what
// files.h hands out.
// Nothing here knows of game folders: the resolver and the writers in
// files.cpp decide what may be read and where a file may go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// What a name is, without following it when it is a symbolic link.
enum HostEntryKind { HOST_NONE, HOST_REGULAR, HOST_FOLDER, HOST_LINK, HOST_OTHER };
HostEntryKind HostEntryKindOf(const std::string& path);

// The same, following links: what a program opening the path would reach.
HostEntryKind HostTargetKindOf(const std::string& path);

// The absolute path with every link, "." and ".." taken out; false when a
// part of it is missing.
bool HostCanonicalPath(const std::string& path, std::string* canonical);

// The names in a folder (without "." and ".."); empty when it cannot be read.
std::vector<std::string> HostFolderNames(const std::string& folder);

// Makes one folder (rwxr-xr-x before the user's mask); true when it was made.
bool HostMakeFolder(const std::string& path);

// True when this user may create files in the folder.
bool HostFolderWritable(const std::string& folder);

// True when the program runs as root and the folder belongs to another user
// (what root made there would be root's, not the owner's).
bool HostRootInOthersFolder(const std::string& folder);

// Opens a regular file without blocking on what is not one (a FIFO, a
// device) and, unless followLink, without following a link in its last
// part. FILE_ERROR (-1) for anything but a regular file.
int HostOpenRegular(const std::string& path, bool followLink, FileMode mode);

// Creates a new regular file of that exact name for writing (rw-r--r--
// before the user's mask): it fails when anything has the name, a link
// or a FIFO included, so nothing is ever written through. FILE_ERROR on
// failure.
int HostCreateNew(const std::string& path);

// Opens an existing name for writing from its start, following links and
// writing into FIFOs and devices: only for outputs a user names.
int HostOpenThrough(const std::string& path);

// Opens a name for reading, following links, whatever it is: a FIFO (which
// waits for its writer) or a device too. Only for inputs a user names.
int HostOpenInput(const std::string& path);

// The handle operations: the count read or written (a short read at the
// end), the new position, the size; FILE_ERROR on failure.
long HostRead(int handle, void* buffer, long size);
long HostWrite(int handle, const void* buffer, long size);
long HostSeek(int handle, long offset, int origin); // origin as FileOrigin
long HostSize(int handle);
// Reads up to size bytes at offset, for a handle that is only read this way
// (the font files): where its position is afterwards is not said.
long HostReadAt(int handle, uint64_t offset, void* buffer, long size);
// Puts the file's data on the disk.
bool HostFlush(int handle);
// False when the last writes could not be completed.
bool HostClose(int handle);

// Gives the file at from a second name (a hard link; the name must be
// free); false where the file system has none.
bool HostLink(const std::string& from, const std::string& to);

// Renames from to to in one step, replacing what had that name (a link
// or FIFO is replaced, not followed).
bool HostReplace(const std::string& from, const std::string& to);

// Removes a name (a link itself, never what it names).
bool HostRemove(const std::string& path);

// Makes the folder's last renames durable.
void HostFlushFolder(const std::string& folder);

// True when the name is a regular file made by this user (not through a
// link), the only kind of leftover the writers may remove.
bool HostOwnRegularFile(const std::string& path);

// The folder that holds the per-game folders: $XDG_DATA_HOME/yunmira, or
// ~/.local/share/yunmira when it is unset; on Windows $XDG_DATA_HOME/yunmira
// too where it is set, else the user's application data folder,
// %APPDATA%/Yunmira (SDL_GetPrefPath). "" when there is none.
std::string HostUserDataFolder();

// A number that differs from process to process and from run to run, that
// the names of temporary files start from.
uint64_t HostRandomSeed();
