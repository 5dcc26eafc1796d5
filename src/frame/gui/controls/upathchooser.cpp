// The path chooser's dialogs, or the answers a test put in their place.
#include "frame/gui/controls/upathchooser.h"

#include "collect/cmlinkedlist.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ufileselector.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

namespace {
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
    UFileSelector selector(save ? UFileSelector::kSave : UFileSelector::kOpen, title, types.get(), 0, start);
    if (selector.run() <= 0)
        return nullptr;
    FNPath* chosen = selector.getPath(0);
    chosen->retain();
    return chosen;
}

void UPathChooser::setFolderChooser(FolderChooser chooser) { folderChooser() = std::move(chooser); }
void UPathChooser::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }
