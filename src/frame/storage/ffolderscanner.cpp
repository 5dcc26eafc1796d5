// Depth-first folder scanning with a stack of folders still to read.
#include "frame/storage/ffolderscanner.h"

#include "frame/storage/fmounttable.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

FFolderScanner::FFolderScanner(FNPath* folder)
{
    toVisit_.ownership = CmOwnership::kOwns;
    startFolders_.ownership = CmOwnership::kOwns;
    if (folder)
        addStartFolder(folder);
    else
        addVolumes(FNFileSystem::kAllVolumes);
    restart();
}

FFolderScanner::FFolderScanner(int32_t volumeKinds)
{
    toVisit_.ownership = CmOwnership::kOwns;
    startFolders_.ownership = CmOwnership::kOwns;
    addVolumes(volumeKinds);
    restart();
}

FFolderScanner::FFolderScanner(const CmContainer* folders)
{
    toVisit_.ownership = CmOwnership::kOwns;
    startFolders_.ownership = CmOwnership::kOwns;
    if (folders) {
        CmAutoPtr<CmIterator> walk(folders->createIterator());
        while (CmObject* element = walk->next())
            if (element->isKindOf<FNPath>())
                startFolders_.append(new FNPath(*static_cast<FNPath*>(element)));
    }
    if (startFolders_.isEmpty())
        addVolumes(FNFileSystem::kAllVolumes);
    restart();
}

FFolderScanner::~FFolderScanner()
{
    toVisit_.removeAll();
    dropFolder();
}

void FFolderScanner::addVolumes(int32_t volumeKinds)
{
    if (gNativeFileSystem)
        gNativeFileSystem->getVolumes(&startFolders_, volumeKinds);
}

void FFolderScanner::addStartFolder(FNPath* folder)
{
    if (!folder)
        return;
    folder->retain();
    startFolders_.append(folder);
}

void FFolderScanner::restart()
{
    toVisit_.removeAll();
    dropFolder();
    startTexts_.clear();
    CmAutoPtr<CmIterator> walk(startFolders_.createIterator());
    while (CmObject* element = walk->next()) {
        auto* folder = static_cast<FNPath*>(element);
        toVisit_.append(new FNPath(*folder));
        startTexts_.insert(folder->fullPath().getText());
    }
    systemFolders_.clear();
    for (const FMount& mount : fmounttable::read())
        if (mount.kind == FNFileSystem::kVolumeUnknown)
            systemFolders_.insert(mount.mountPoint);
}

void FFolderScanner::dropFolder()
{
    lastEntry_ = nullptr;
    if (iterator_)
        iterator_->release();
    iterator_ = nullptr;
    if (currentFolder_)
        currentFolder_->release();
    currentFolder_ = nullptr;
}

bool FFolderScanner::entersFolder(const FNPath& folder) const
{
    if (!folder.isFolder() || (folder.getFlags() & 1))
        return false;
    const std::string text = folder.fullPath().getText();
    return !systemFolders_.count(text) && !startTexts_.count(text);
}

FPath* FFolderScanner::next()
{
    if (lastEntry_ && entersFolder(*lastEntry_))
        toVisit_.prepend(new FNPath(*lastEntry_));
    lastEntry_ = nullptr;
    for (;;) {
        if (!iterator_) {
            CmObject* top = toVisit_.removeFirst();
            if (!top)
                return nullptr;
            auto* folder = static_cast<FNPath*>(top);
            if (!gNativeFileSystem || !gNativeFileSystem->folderExists(folder)) {
                folder->release();
                continue;
            }
            currentFolder_ = folder;
            iterator_ = new FNFileIterator(folder);
        }
        FPath* entry = iterator_->next();
        if (!entry) {
            dropFolder();
            continue;
        }
        lastEntry_ = static_cast<FNPath*>(entry);
        return entry;
    }
}

FPath* FFolderScanner::current() { return lastEntry_; }
