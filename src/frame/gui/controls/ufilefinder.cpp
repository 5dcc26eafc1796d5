// The file finder's folder walk, its owned result copies and the three columns of its results.
#include "frame/gui/controls/ufilefinder.h"

#include <mutex>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/cmfilenamefilter.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/urect.h"
#include "frame/storage/ffilesystem.h"
#include "frame/storage/ffolderscanner.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(UFileFinder, 0)
OX_REGISTER_CLASS(UFileFinderDef, 0)

namespace {
UTranslatableString gNameColumn("Name");
UTranslatableString gPathColumn("Path");
UTranslatableString gSizeColumn("Size");

// Every kind of volume but network mounts: a search of the whole machine stays on its own disks.
constexpr int32_t kLocalVolumes = FNFileSystem::kAllVolumes & ~FNFileSystem::kVolumeNetwork;

void releaseAll(const std::vector<CmObject*>& objects)
{
    for (CmObject* object : objects)
        object->release();
}
} // namespace

UFileFinder::UFileFinder(CmObjectFilter* filter) { addFilter(filter); }

UFileFinder::UFileFinder(const char* name) { addFilter(new CmFileNameFilter(name)); }

UFileFinder::UFileFinder(const UFileFinder& other) : UFinder(other)
{
    // The copy owns copies of its own.
    for (CmObject* result : detachResults())
        UFinder::addResult(result->clone());
}

UFileFinder::~UFileFinder()
{
    endSearch();
    releaseAll(detachResults());
}

void UFileFinder::beginSearch(CmObjectFilter* filter)
{
    endSearch();
    if (filter && filter->isKindOf<CmFileNameFilter>()) {
        FNPath* folder = static_cast<CmFileNameFilter*>(filter)->getSearchFolder();
        scanner_ = folder ? new FFolderScanner(folder) : new FFolderScanner(kLocalVolumes);
    } else {
        scanner_ = new FFolderScanner(FNFileSystem::kVolumeFixed);
    }
    scanner_->restart();
}

void UFileFinder::endSearch()
{
    delete scanner_;
    scanner_ = nullptr;
}

CmObject* UFileFinder::nextCandidate()
{
    FPath* entry = scanner_ ? scanner_->next() : nullptr;
    if (entry && entry->getKind() == FPath::kFolder) {
        CmCString text;
        if (entry->getFullPath(text))
            setStatusText(text.getText());
    }
    return entry;
}

void UFileFinder::clearResults()
{
    const std::vector<CmObject*> copies = detachResults();
    UFinder::clearResults();
    releaseAll(copies);
}

bool UFileFinder::addResult(CmObject* object)
{
    CmObject* copy = object ? object->clone() : nullptr;
    if (!copy)
        return false;
    if (!UFinder::addResult(copy)) {
        copy->release();
        return false;
    }
    return true;
}

UFinderDef* UFileFinder::createMatrixDef() { return new UFileFinderDef(this); }

UColumnList* UFileFinder::createColumns()
{
    auto* columns = new UColumnList;
    columns->addColumn(150, gNameColumn.getText(), 10, 0);
    columns->addColumn(300, gPathColumn.getText(), 10, 0);
    columns->addColumn(100, gSizeColumn.getText(), 10, 0);
    return columns;
}

bool UFileFinderDef::drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row)
{
    UFinder* finder = getFinder();
    if (!finder)
        return false;
    std::lock_guard<FLock> guard(finder->getResultsLock());
    auto* path = dynamic_cast<FPath*>(resultAt(row));
    if (!path)
        return false;
    URect box(cell);
    box.left += 3;
    box.right -= 3;
    CmCString text;
    switch (column) {
    case 0:
        port.drawText(path->getName().getText(), box, 1, 0);
        return true;
    case 1:
        path->getFolder(text);
        port.drawText(text.getText(), box, 1, 0);
        return true;
    case 2: {
        int32_t left = box.left;
        int32_t right = box.right;
        UMatrixView* list = getView();
        if (list && list->getColumnList() && list->getColumnList()->getColumnBounds(2, left, right)) {
            box.left = left + 3;
            box.right = right - 3;
        }
        const int64_t size = gNativeFileSystem ? gNativeFileSystem->getFileSize(path) : 0;
        FFileSystem::formatSize(static_cast<double>(size), text);
        port.drawText(text.getText(), box, 2, 0);
        return true;
    }
    default:
        return false;
    }
}
