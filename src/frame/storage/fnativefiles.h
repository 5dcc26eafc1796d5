// The few questions native paths ask of the local file system: does a file or folder exist, make a
// folder, read a file's first bytes, list a folder's names.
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
bool createFolders(const char* path);
// Up to `size` bytes from the start of a regular file; -1 when it cannot be opened or is not one.
int32_t readHead(const char* path, void* buffer, int32_t size);
// The names in a folder, without "." and ".."; false when it cannot be listed.
bool listNames(const char* folder, std::vector<std::string>& names);

} // namespace fnativefiles
