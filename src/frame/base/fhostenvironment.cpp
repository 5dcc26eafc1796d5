// The built-in host environment and the choice of the active one.
#include "frame/base/fhostenvironment.h"

#include <cstring>

#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

namespace {
FHostEnvironment* activeEnvironment = nullptr;
} // namespace

const char* FHostEnvironment::getApplicationName() { return nullptr; }
const char* FHostEnvironment::getApplicationVersion() { return nullptr; }
const char* FHostEnvironment::getApplicationBuild() { return nullptr; }

void FHostEnvironment::getProgramFolder(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = 0;
    const CmCString folder = getSpecialFolder(FNPath::kProgramFolder);
    if (folder.getLength() < size)
        std::memcpy(buffer, folder.getText(), static_cast<size_t>(folder.getLength()) + 1);
}

uintptr_t FHostEnvironment::getFrameWindow() { return 0; }
int32_t FHostEnvironment::executeCommand(const char*, const char*) { return 0; }
bool FHostEnvironment::isCommandEnabled(const char*, const char*) { return false; }
bool FHostEnvironment::openDocument(FNPath*) { return false; }
bool FHostEnvironment::addStringTable(const char*, int32_t) { return false; }
bool FHostEnvironment::runDialog(const char*, const char*, IUnknown*, const char*) { return false; }

FNPath* FHostEnvironment::selectFile(bool, const char*, const FFileType&) { return nullptr; }

FHostEnvironment& FHostEnvironment::get()
{
    static FHostEnvironment builtIn;
    return activeEnvironment ? *activeEnvironment : builtIn;
}

void FHostEnvironment::set(FHostEnvironment* environment)
{
    activeEnvironment = environment;
}
