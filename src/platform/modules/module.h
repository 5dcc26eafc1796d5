// Loading plug-in module libraries: the trust check, load, symbol lookup and unload, and the list of
// module files below a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The extension of module files here.
constexpr const char* kModuleExtension = "so";

// True when the module file and every folder on its real path (symbolic links resolved) can be
// written only by their owner, and each is owned by this user or by root. A folder that others may
// write is accepted only when root owns it and it has the sticky bit (as /tmp), since then nobody
// else can replace what lies in it. Otherwise false with the reason in `reason`.
bool isTrustedModulePath(const char* path, std::string* reason);

// Loads a module library after the trust check, with the floating-point environment kept as it was.
// Null and the reason in `error` when refused or failing. The handle is closed with closeModule.
void* openModule(const char* path, std::string* error);
// The address of an exported symbol, or null.
void* findModuleSymbol(void* handle, const char* name);
// Unloads; null is ignored.
void closeModule(void* handle);

// Appends the regular files with the extension below `folder`, sub-folders included, in name order
// per folder; folders reached through symbolic links are not entered. False when `folder` cannot be
// listed.
bool listModuleFiles(const char* folder, const char* extension, std::vector<std::string>& files);

// The file's last-modification time in seconds since 1970; false when it cannot be read.
bool getModificationTime(const char* path, int64_t* seconds);

// Creates the folder (and missing parents) writable by the owner only; true when it exists.
bool createModuleFolder(const char* path);

} // namespace platform
