// The native file system's operations on whole folder trees: copying a tree or only its folders,
// removing empty folders, testing for emptiness and searching by name. Links are never followed.
#include <string>
#include <unistd.h>
#include <vector>

#include "collect/cmcontainer.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fref.h"
#include "frame/storage/ffolderscanner.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnfilesystemsupport.h"

namespace {

using Entries = std::vector<fnfs::PathRef>;

// Copies of the folder's entries, taken before anything below it changes.
Entries entriesOf(FNPath* folder)
{
    Entries entries;
    FNFileIterator iterator(folder);
    while (FPath* entry = iterator.next())
        entries.emplace_back(new FNPath(*static_cast<FNPath*>(entry)));
    return entries;
}

// True when `inner` is `outer` or lies below it, after links are resolved: copying a tree into
// itself would never end.
bool isSameOrInside(const FNPath* inner, const FNPath* outer)
{
    const std::string in = fnativefiles::canonicalPath(fnfs::text(inner).c_str());
    const std::string out = fnativefiles::canonicalPath(fnfs::text(outer).c_str());
    if (in.empty() || out.empty())
        return false;
    if (out == "/")
        return true;
    return in.compare(0, out.size(), out) == 0 && (in.size() == out.size() || in[out.size()] == '/');
}

// A link is copied as a link to the same target.
void copyLink(const FNPath& source, const FNPath& target)
{
    char buffer[FNPath::kMaxPathLength + 1];
    const ssize_t length = ::readlink(fnfs::text(&source).c_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return;
    buffer[length] = 0;
    const std::string to = fnfs::text(&target);
    if (!to.empty())
        ::symlink(buffer, to.c_str());
}

} // namespace

void FNFileSystem::copyFolder(FPath* source, FPath* target, int32_t depth)
{
    FNPath* from = fnfs::native(source);
    FNPath* to = fnfs::native(target);
    if (!from || !to || isSameOrInside(to, from))
        return;
    for (const auto& entry : entriesOf(from)) {
        const char* name = entry->getName().getText();
        FRef<FNPath> copy = FRef<FNPath>::adopt(fnfs::childOf(*to, name, entry->getKind()));
        if (entry->isFolder()) {
            if (depth == -1 || depth > 0) {
                createFolder(copy.get());
                copyFolder(entry.get(), copy.get(), depth == -1 ? -1 : depth - 1);
            }
        } else if (entry->isKind2()) {
            copyLink(*entry, *copy);
        } else if (FPath* made = copyFile(entry.get(), copy.get(), CopyProgress())) {
            made->release();
        }
    }
}

bool FNFileSystem::copyFolderStructure(FPath* source, FPath* target)
{
    FNPath* from = fnfs::native(source);
    FNPath* to = fnfs::native(target);
    if (!from || !to || isSameOrInside(to, from))
        return false;
    FFolderScanner scanner(from);
    while (FPath* entry = scanner.next()) {
        if (!entry->isFolder())
            continue;
        // The names from the source root down to the entry.
        std::vector<std::string> names;
        FNPath walk(*static_cast<FNPath*>(entry));
        while (!walk.isEqual(from)) {
            if (walk.isRoot() || walk.getName().isEmpty())
                return false;
            names.insert(names.begin(), walk.getName().getText());
            walk.ascend();
        }
        FNPath made(*to);
        made.setKind(FPath::kFolder);
        for (const std::string& name : names)
            made.descend(name.c_str(), FPath::kFolder);
        createFolder(&made);
    }
    return true;
}

bool FNFileSystem::removeEmptyFolders(FPath* folder)
{
    FNPath* path = fnfs::native(folder);
    if (!path)
        return false;
    bool empty = true;
    for (const auto& entry : entriesOf(path)) {
        if (entry->isFolder() && removeEmptyFolders(entry.get()) && removeFolder(entry.get(), false))
            continue;
        empty = false;
    }
    return empty;
}

bool FNFileSystem::isFolderEmpty(FPath* folder)
{
    FNPath* path = fnfs::native(folder);
    if (!path)
        return false;
    FNFileIterator iterator(path);
    return iterator.next() == nullptr;
}

bool FNFileSystem::findFiles(const char* name, FPath* folder, CmContainer* found)
{
    FNPath* path = fnfs::native(folder);
    if (!path || !name || !found)
        return false;
    Entries folders;
    {
        FNFileIterator iterator(path);
        while (FPath* entry = iterator.next()) {
            if (entry->getName().compare(name) == 0)
                found->add(new FNPath(*static_cast<FNPath*>(entry)));
            if (entry->isFolder())
                folders.emplace_back(new FNPath(*static_cast<FNPath*>(entry)));
        }
    }
    // Long searches keep the user interface alive; the idle step does not wait.
    if (FMainLoop* controller = FMainLoop::get())
        controller->idle();
    for (const auto& sub : folders)
        findFiles(name, sub.get(), found);
    return false;
}
