// host_paths.h: files and folders that a user names by a host path: the
// command line's files and the tools' sources, work folders and results.
// It tells what a path names, lists a folder, takes a path apart and
// removes a work folder; ReadHostFile and WriteHostFileAtomic (files.h)
// read and write the files themselves. The game's own files are named by
// game paths and go through files.h alone.
//
// Host paths are UTF-8 with '/' between their parts. Nothing here differs
// between the two backends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a host path names, with symbolic links followed.
enum HostPathKind {
    HOST_PATH_MISSING, // nothing, or a link to nothing
    HOST_PATH_FILE,    // a regular file
    HOST_PATH_FOLDER,  // a folder
    HOST_PATH_OTHER,   // a FIFO, a device or a socket
};

// What is at the path. A path that cannot be examined (a part of it is not
// a folder, or may not be searched) counts as missing.
HostPathKind HostPathKindOf(const std::string& hostPath);

// The names in a folder, without "." and "..", sorted by their bytes so
// that every system lists them in one order. False, with no names, when the
// folder cannot be read.
bool ListHostFolder(const std::string& hostPath, std::vector<std::string>* names);

// Removes a file, or a folder with everything in it; a symbolic link in it
// is removed itself, never what it leads to. True when nothing is left at
// the path, also when nothing was there.
bool RemoveHostTree(const std::string& hostPath);

// The bytes of the regular files in a folder and its subfolders (0 when it
// cannot be read). Links to folders are not followed.
uint64_t HostTreeBytes(const std::string& hostPath);

// A name for a scratch file of the tools in the system's folder for
// temporary files ("/tmp/yunmira-po-check-5f3a09c2e4d17b86.mo" for the stem
// "yunmira-po-check" and the extension ".mo"), with a random part so that
// runs side by side do not meet. The file is not made.
std::string HostScratchPath(const std::string& stem, const std::string& extension);

// The folder part of a path: "a/b/c.txt" gives "a/b", "/c" gives "/", and
// a bare name "c.txt" gives "".
std::string HostPathFolder(const std::string& hostPath);

// The last part of a path: "a/b/c.txt" gives "c.txt".
std::string HostPathName(const std::string& hostPath);

// A path taken from a folder: "a" and "b/c" give "a/b/c". An absolute path
// is returned as it is, and an empty folder leaves the path alone.
std::string JoinHostPath(const std::string& folder, const std::string& path);
