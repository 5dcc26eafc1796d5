// System libraries by file name through dlopen.
#include "platform/modules/library.h"

#include <dlfcn.h>

#include "platform/modules/pluginguard.h"

namespace platform {

void* openLibrary(const std::string& fileName, std::string* error)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        if (error)
            *error = "Not a library file name: " + fileName;
        return nullptr;
    }
    void* handle = callPlugin<void*>(nullptr, [&] { return ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL); });
    if (!handle && error) {
        const char* message = ::dlerror();
        *error = message ? message : "Library cannot be loaded: " + fileName;
    }
    return handle;
}

} // namespace platform
