// The path chooser's dialogs, or the answers a test put in their place.
#include "frame/gui/controls/upathchooser.h"

#include <cstdint>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/storage/ffileselection.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

namespace {
// The request's modes of one file to open and of a file to save.
constexpr int32_t kOpenMode = 0;
constexpr int32_t kSaveMode = 2;

UPathChooser::FolderChooser& folderChooser()
{
    static UPathChooser::FolderChooser chooser;
    return chooser;
}

UPathChooser::FileChooser& fileChooser()
{
    static UPathChooser::FileChooser chooser;
    return chooser;
}
} // namespace

FNPath* UPathChooser::chooseFolder(const char* title, FNPath* start)
{
    if (folderChooser())
        return folderChooser()(title, start);
    FPath* chosen = gNativeFileSystem ? gNativeFileSystem->selectFolder(title, start) : nullptr;
    if (chosen && !chosen->isKindOf<FNPath>()) {
        chosen->release();
        return nullptr;
    }
    return static_cast<FNPath*>(chosen);
}

FNPath* UPathChooser::chooseFile(bool save, const char* title, const FFileType* type, FNPath* start)
{
    if (fileChooser())
        return fileChooser()(save, title, type, start);
    FRef<CmLinkedList> types = FRef<CmLinkedList>::adopt(new CmLinkedList);
    types->ownership = CmOwnership::kOwns;
    if (type && type->isDefined())
        types->add(new FFileType(*type));
    // The file selector sits above this folder and installs itself as the runner.
    const FFileSelectorRunner& runner = getFileSelectorRunner();
    if (!runner)
        return nullptr;
    FFileSelectionRequest request;
    request.mode = save ? kSaveMode : kOpenMode;
    request.title = title;
    request.types = types.get();
    request.start = start;
    std::vector<FRef<FNPath>> chosen;
    if (runner(request, chosen) <= 0 || chosen.empty())
        return nullptr;
    return chosen.front().release();
}

void UPathChooser::setFolderChooser(FolderChooser chooser) { folderChooser() = std::move(chooser); }
void UPathChooser::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }
