// Loading a system library by its file name through the dynamic linker's usual search (the libraries
// the program uses at run time, such as decoders), as opposed to plug-in modules found by path.
#pragma once

#include <string>

namespace platform {

// dlopen of a bare file name ("libname.so"), searched the dynamic linker's way, with the
// floating-point environment kept as it was. A name holding '/' is refused: paths go through
// openModule and its trust check. Null with the reason in `error` (may be null) when it fails.
// The handle is closed with closeModule.
void* openLibrary(const std::string& fileName, std::string* error);

} // namespace platform
