// Outside libraries by base name.
#include "frame/base/flibrary.h"

#include <cstring>
#include <string>

#include "platform/modules/library.h"
#include "platform/modules/module.h"

FLibrary::FLibrary(const char* baseName)
{
    if (!baseName || std::strlen(baseName) + 6 > 2047)
        return;
    std::string error;
    module_ = platform::openLibrary(std::string("lib") + baseName + ".so", &error);
    // A caller may try another name next: a library that is missing is not an error here.
    loaded_ = module_ != nullptr;
}

FLibrary::~FLibrary()
{
    if (loaded_)
        platform::closeModule(module_);
}

void* FLibrary::getProc(const char* name) const
{
    return loaded_ && name ? platform::findModuleSymbol(module_, name) : nullptr;
}
