// The low-level disk questions that native paths and the native file system share: does a file or
// folder exist, make a folder, read a file's first bytes, list a folder's names, rename safely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Free functions on POSIX paths; safe from any thread. The native file system object reaches the
// disk for everything else.
namespace fnativefiles {

// Anything exists at the path (a dangling link does not).
bool exists(const char* path);
bool folderExists(const char* path);
// Creates the folder and its missing parents; true when it exists as a folder afterwards.
bool createFolders(const char* path, unsigned mode = 0777);
// Up to `size` bytes from the start of a regular file; -1 when it cannot be opened or is not one.
int32_t readHead(const char* path, void* buffer, int32_t size);
// The names in a folder, without "." and ".."; false when it cannot be listed.
bool listNames(const char* folder, std::vector<std::string>& names);

// Renames without ever replacing what is at `to` (errno EEXIST then). Where the file system cannot
// refuse a replacing rename, a file is linked under the new name and unlinked under the old one, and a
// folder is renamed after a check (the best that is left there).
bool renameNoReplace(const char* from, const char* to);
// The absolute path with the links and "." and ".." of its existing part resolved and the rest
// appended as it is; empty when not even the root can be resolved.
std::string canonicalPath(const char* path);

} // namespace fnativefiles
