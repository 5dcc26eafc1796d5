// The path mapper: deriving the prefix mapping, scanning search folders breadth first, and trying the
// mapped path and the candidates in the search folders.
#include "frame/storage/fnpathmapper.h"

#include <deque>
#include <utility>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/fnfilesystem.h"

OX_REGISTER_CLASS(FNPathMapper, 0)

namespace {

// Folders are scanned to this depth below the start; their sub-folders are still added.
constexpr int32_t kScanDepth = 3;

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool fNPathMapperSameText(const CmCString& a, const CmCString& b)
{
    const char* x = a.getText();
    const char* y = b.getText();
    for (; *x && *y; ++x, ++y)
        if (upper(*x) != upper(*y))
            return false;
    return *x == *y;
}

// The path's parent folder name, empty for a root.
CmCString parentName(const FNPath& path)
{
    FNPath parent(path);
    parent.ascend();
    return parent.isRoot() ? CmCString() : parent.getName();
}

bool existsOnDisk(FNPath* path)
{
    if (path->isFolder()) {
        FNPath probe(*path);
        return gNativeFileSystem->folderExists(&probe);
    }
    return gNativeFileSystem->exists(path);
}

} // namespace

FNPathMapper::FNPathMapper(FNPath* oldPath, FNPath* newPath)
{
    if (!oldPath || !newPath)
        return;
    FNPath folder(*newPath);
    if (!folder.isFolder())
        folder.ascend();
    addFolder(folder);
    const CmCString oldText = oldPath->fullPath();
    const CmCString newText = newPath->fullPath();
    if (oldText.isEmpty() || newText.isEmpty())
        return;
    const int32_t oldLength = oldText.getLength();
    const int32_t newLength = newText.getLength();
    // The file names differ: the folders may still tell how the tree moved.
    if (upper(oldText.getText()[oldLength - 1]) != upper(newText.getText()[newLength - 1])) {
        if (oldPath->isFile() && newPath->isFile())
            deriveMapping(oldPath->folder(), newPath->folder());
        return;
    }
    deriveMapping(oldText, newText);
}

FNPathMapper::FNPathMapper(FNPath* folder)
{
    if (!folder)
        return;
    FNPath start(*folder);
    if (!start.isFolder())
        start.ascend();
    addFolder(start);
    newPrefix_ = start.fullPath();
}

FNPathMapper::FNPathMapper(const FNPathMapper& other)
    : CmObject(other), mapping_(other.mapping_), oldPrefix_(other.oldPrefix_), newPrefix_(other.newPrefix_)
{
    for (const auto& folder : other.folders_)
        folders_.emplace_back(new FNPath(*folder));
}

bool FNPathMapper::deriveMapping(const CmCString& oldText, const CmCString& newText)
{
    int32_t i = oldText.getLength();
    int32_t j = newText.getLength();
    int32_t agreed = 0;
    while (i > 0 && j > 0 && upper(oldText.getText()[i - 1]) == upper(newText.getText()[j - 1])) {
        --i;
        --j;
        ++agreed;
    }
    if (i == 0 || j == 0 || agreed == 0)
        return false;
    // Both beginnings keep their disagreeing character.
    oldPrefix_ = oldText.substring(0, i);
    newPrefix_ = newText.substring(0, j);
    mapping_ = true;
    return true;
}

FNPath* FNPathMapper::getSearchFolder(int32_t index) const
{
    return index >= 0 && index < countSearchFolders() ? folders_[static_cast<size_t>(index)].get() : nullptr;
}

bool FNPathMapper::addFolder(const FNPath& folder)
{
    const CmCString text = folder.fullPath();
    for (const auto& kept : folders_)
        if (fNPathMapperSameText(kept->fullPath(), text))
            return false;
    auto* copy = new FNPath(folder);
    copy->setKind(FPath::kFolder);
    folders_.emplace_back(copy);
    return true;
}

bool FNPathMapper::addSearchFolders(FNPath* folder)
{
    if (!folder) {
        FNPath* first = getSearchFolder(0);
        if (first)
            scan(*first);
        return true;
    }
    FNPath start(*folder);
    if (!gNativeFileSystem->folderExists(&start))
        return false;
    addFolder(start);
    scan(start);
    return true;
}

void FNPathMapper::scan(const FNPath& start)
{
    // Breadth first, so the search folders come level by level.
    std::deque<std::pair<fnfs::PathRef, int32_t>> queue;
    queue.emplace_back(new FNPath(start), 0);
    while (!queue.empty()) {
        auto [current, depth] = std::move(queue.front());
        queue.pop_front();
        FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(gNativeFileSystem->createIterator(current.get()));
        if (!iterator)
            continue;
        while (FPath* entry = iterator->next()) {
            // Links are shortcuts, never folders to scan.
            if (!entry->isFolder())
                continue;
            const auto* found = static_cast<FNPath*>(entry);
            if (depth < kScanDepth)
                queue.emplace_back(new FNPath(*found), depth + 1);
            addFolder(*found);
        }
    }
}

FNPath* FNPathMapper::mapPath(FNPath* path) const
{
    if (!mapping_ || !path || !path->isAbsolute())
        return nullptr;
    const CmCString text = path->fullPath();
    const int32_t prefixLength = oldPrefix_.getLength();
    if (text.isEmpty() || text.getLength() < prefixLength || !fNPathMapperSameText(text.substring(0, prefixLength), oldPrefix_))
        return nullptr;
    const CmCString mapped = newPrefix_ + text.substring(prefixLength);
    return new FNPath(mapped.getText(), path->isFolder() ? FPath::kFolder : FPath::kFile);
}

FNPath* FNPathMapper::getCandidate(FNPath* path, int32_t index, bool anyFolderName) const
{
    FNPath* folder = getSearchFolder(index);
    if (!path || !folder)
        return nullptr;
    if (index == 0 && folder->getName().compare(path->getName()) == 0)
        return new FNPath(*folder);
    auto* candidate = new FNPath(path->getName().getText(), *folder, path->isFolder() ? FPath::kFolder : FPath::kFile);
    if (index > 0 && !anyFolderName) {
        const CmCString wanted = parentName(*path);
        const CmCString offered = parentName(*candidate);
        if (!wanted.isEmpty() && !offered.isEmpty() && !fNPathMapperSameText(wanted, offered)) {
            candidate->release();
            return nullptr;
        }
    }
    return candidate;
}

FNPath* FNPathMapper::findFile(FNPath* path, bool anyFolderName) const
{
    if (!path)
        return nullptr;
    if (FNPath* mapped = mapPath(path)) {
        if (existsOnDisk(mapped))
            return mapped;
        mapped->release();
    }
    for (int32_t index = 0; index < countSearchFolders(); ++index) {
        FNPath* candidate = getCandidate(path, index, anyFolderName);
        if (!candidate)
            continue;
        if (existsOnDisk(candidate))
            return candidate;
        candidate->release();
    }
    return nullptr;
}
