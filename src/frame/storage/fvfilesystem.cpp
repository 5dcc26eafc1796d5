// The virtual file system: mounting, mapping virtual paths onto the inner file system and back, and
// forwarding every operation (changing ones only when the mount allows changes).
#include "frame/storage/fvfilesystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fvfileiterator.h"
#include "frame/storage/fvfshandler.h"

OX_REGISTER_CLASS(FVFileSystem, 0)

namespace {

// The mapped path of a virtual path for the scope of an operation.
class Mapped {
public:
    Mapped(FVFileSystem* fileSystem, FPath* path) : path_(path && fileSystem->getInner() ? fileSystem->mapPath(path) : nullptr) {}
    ~Mapped()
    {
        if (path_)
            path_->release();
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    FPath* get() const { return path_; }
    explicit operator bool() const { return path_ != nullptr; }

private:
    FPath* path_;
};

// True when a piece of the text is "." or "..".
bool leadsAway(const CmCString& text)
{
    const char* start = text.getText();
    while (*start) {
        const char* end = std::strchr(start, FPath::kSeparator);
        const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
        if ((length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.'))
            return true;
        if (!end)
            break;
        start = end + 1;
    }
    return false;
}

// The real path of a file or folder (links resolved); empty when it cannot be had.
std::string realPathOf(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string text = resolved;
    std::free(resolved);
    return text;
}

bool isWithin(const std::string& path, const std::string& folder)
{
    return path == folder || (path.compare(0, folder.size(), folder) == 0 &&
                              (folder == "/" || path[folder.size()] == '/'));
}

} // namespace

FVFileSystem::FVFileSystem() = default;

FVFileSystem::FVFileSystem(FPath* nativePath, bool readOnly) : mode_(readOnly ? kReadOnly : kWritable)
{
    // Only native paths can be mounted; anything else leaves the file system invalid.
    if (!nativePath || !nativePath->isKindOf<FNPath>())
        return;
    auto* path = static_cast<FNPath*>(nativePath);
    if (path->isFolder() || fnativefiles::folderExists(path->nativePath().getText())) {
        inner_ = FRef<FFileSystem>::retain(gNativeFileSystem);
        root_ = FRef<FNPath>::adopt(new FNPath(*path));
        root_->setKind(FPath::kFolder);
        return;
    }
    if (const FVfsHandler* handler = FVfsHandler::find(path->getFileType()))
        inner_ = FRef<FFileSystem>::adopt(handler->createFileSystem(path));
}

FVFileSystem::FVFileSystem(FFileSystem* fileSystem, bool readOnly)
    : inner_(FRef<FFileSystem>::adopt(fileSystem)), mode_(readOnly ? kReadOnly : kWritable)
{
}

FVFileSystem::FVFileSystem(const FVFileSystem& other)
    : FFileSystem(other), inner_(other.inner_),
      root_(FRef<FNPath>::adopt(other.root_ ? new FNPath(*other.root_) : nullptr)), mode_(other.mode_)
{
}

FVFileSystem::~FVFileSystem() = default;

FPath* FVFileSystem::mapPath(FPath* virtualPath)
{
    if (!virtualPath)
        return nullptr;
    const CmCString text = virtualPath->fullPath();
    if (leadsAway(text))
        return nullptr;
    if (!root_) {
        virtualPath->retain();
        return virtualPath;
    }
    if (virtualPath->isRoot()) {
        root_->retain();
        return root_.get();
    }
    auto* mapped = new FNPath(*root_);
    mapped->setKind(FPath::kFolder);
    // Pieces between separators, empty ones dropped; the last is a file when the path is one.
    const char* start = text.getText();
    while (*start) {
        const char* end = std::strchr(start, FPath::kSeparator);
        const int32_t length = end ? static_cast<int32_t>(end - start) : static_cast<int32_t>(std::strlen(start));
        if (length > 0) {
            const bool last = !end || end[std::strspn(end, "/")] == 0;
            mapped->descend(CmCString(start, length).getText(), last && !virtualPath->isFolder() ? FPath::kFile : FPath::kFolder);
        }
        if (!end)
            break;
        start = end + 1;
    }
    return mapped;
}

FPath* FVFileSystem::unmapPath(FPath* innerPath)
{
    if (!innerPath)
        return nullptr;
    if (!root_) {
        innerPath->retain();
        return innerPath;
    }
    CmCString folder = innerPath->folder();
    const CmCString rootText = root_->fullPath();
    const int32_t at = folder.find(rootText);
    if (at >= 0)
        folder.remove(at, rootText.getLength());
    if (folder.isEmpty() || folder.getText()[0] != FPath::kSeparator)
        folder.insert(0, "/");
    return new FPath(innerPath->getName().getText(), folder.getText(), innerPath->getKind());
}

FStream* FVFileSystem::createStream(FPath* path, int32_t access, int32_t* error, CmObject* errorObject)
{
    if (!canChange())
        return nullptr;
    Mapped mapped(this, path);
    return mapped && staysInside(mapped.get()) ? inner_->createStream(mapped.get(), access, error, errorObject) : nullptr;
}

FStream* FVFileSystem::openStream(FPath* path, int32_t access, int32_t* error, CmObject* errorObject)
{
    // Opening for writing changes the file as much as creating it does.
    if (!inner_ || ((access & kWrite) && !canChange()))
        return nullptr;
    Mapped mapped(this, path);
    if (!mapped || ((access & kWrite) && !staysInside(mapped.get())))
        return nullptr;
    // A native stream keeps its own reference to the path it was opened with.
    return inner_->openStream(mapped.get(), access, error, errorObject);
}

bool FVFileSystem::closeStream(FStream* stream, int32_t* error, CmObject* errorObject)
{
    return inner_ && inner_->closeStream(stream, error, errorObject);
}

bool FVFileSystem::deleteFile(FPath* path)
{
    Mapped mapped(this, path);
    return canChange() && mapped && !isMountFolder(path, mapped.get()) && staysInside(mapped.get()) &&
           inner_->deleteFile(mapped.get());
}

bool FVFileSystem::exists(FPath* path)
{
    Mapped mapped(this, path);
    return mapped && inner_->exists(mapped.get());
}

bool FVFileSystem::rename(FPath* path, const char* newName)
{
    // The inner file system takes a name with a separator as a whole path, which would move the file
    // out of the mount: a new name here is one name, checked like the pieces of every path.
    if (!newName || !*newName || std::strchr(newName, FPath::kSeparator) || leadsAway(CmCString(newName)))
        return false;
    Mapped mapped(this, path);
    return canChange() && mapped && !isMountFolder(path, mapped.get()) && staysInside(mapped.get()) &&
           inner_->rename(mapped.get(), newName);
}

bool FVFileSystem::staysInside(FPath* mapped) const
{
    // Only a mounted native folder can hold links; an archive holds none.
    if (!root_)
        return true;
    const std::string rootText = root_->nativePath().getText();
    const std::string realRoot = realPathOf(rootText);
    const std::string text = static_cast<FNPath*>(mapped)->nativePath().getText();
    if (realRoot.empty() || text.compare(0, rootText.size(), rootText) != 0)
        return false;
    // Piece by piece from the mounted folder: a link on the way must lead to a place inside it.
    std::string reached = realRoot;
    size_t start = rootText.size();
    while (start < text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        const std::string next = reached == "/" ? "/" + piece : reached + "/" + piece;
        struct stat info;
        if (::lstat(next.c_str(), &info) != 0)
            return errno == ENOENT; // what does not exist yet is no link; the operation makes it
        if (!S_ISLNK(info.st_mode)) {
            reached = next;
            continue;
        }
        // A link that leads nowhere would have a new file made wherever it points.
        reached = realPathOf(next);
        if (reached.empty() || !isWithin(reached, realRoot))
            return false;
    }
    return true;
}

bool FVFileSystem::isMountFolder(FPath* path, FPath* mapped) const
{
    // However its path was spelled: the mapped path is the mounted folder's.
    return path->isRoot() || (root_ && std::strcmp(mapped->fullPath().getText(), root_->fullPath().getText()) == 0);
}

bool FVFileSystem::move(FPath* path, FPath* destination, int32_t flags)
{
    Mapped from(this, path);
    Mapped to(this, destination);
    return canChange() && from && to && !isMountFolder(path, from.get()) && !isMountFolder(destination, to.get()) &&
           staysInside(from.get()) && staysInside(to.get()) && inner_->move(from.get(), to.get(), flags);
}

FPath* FVFileSystem::copyFile(FPath* source, FPath* destination, UProgressReporter* progress)
{
    // A copy into the mount changes it like any other write.
    Mapped from(this, source);
    Mapped to(this, destination);
    if (!canChange() || !from || !to || !staysInside(from.get()) || !staysInside(to.get()))
        return nullptr;
    // Inner file systems differ in whether the path they answer is retained for the caller; only a
    // reference that was added is given back.
    const int32_t held = to.get()->getRetainCount();
    FPath* copy = inner_->copyFile(from.get(), to.get(), progress);
    if (!copy)
        return nullptr;
    if (copy != to.get())
        copy->release();
    else if (to.get()->getRetainCount() > held)
        copy->release();
    // The caller is answered with its own path.
    destination->retain();
    return destination;
}

bool FVFileSystem::createFolder(FPath* path)
{
    Mapped mapped(this, path);
    return canChange() && mapped && staysInside(mapped.get()) && inner_->createFolder(mapped.get());
}

FPath* FVFileSystem::selectFolder(const char* title, FPath* start)
{
    if (!canChange())
        return nullptr;
    Mapped mapped(this, start);
    FPath* chosen = inner_->selectFolder(title, mapped.get());
    if (!chosen)
        return nullptr;
    FPath* result = unmapPath(chosen);
    chosen->release();
    return result;
}

bool FVFileSystem::setCurrentFolder(FPath* path)
{
    Mapped mapped(this, path);
    return mapped && inner_->setCurrentFolder(mapped.get());
}

bool FVFileSystem::getVolumeName(FPath* path, CmCString& name)
{
    if (!inner_) {
        name.assign("");
        return false;
    }
    Mapped mapped(this, path);
    return mapped && inner_->getVolumeName(mapped.get(), name);
}

bool FVFileSystem::removeFolder(FPath* path, bool recursive)
{
    // The mounted folder is no entry of the mount: removing it would take the mount away.
    Mapped mapped(this, path);
    return canChange() && mapped && !isMountFolder(path, mapped.get()) && staysInside(mapped.get()) &&
           inner_->removeFolder(mapped.get(), recursive);
}

bool FVFileSystem::getFileTimes(FPath* path, int64_t* created, int64_t* modified)
{
    Mapped mapped(this, path);
    return mapped && inner_->getFileTimes(mapped.get(), created, modified);
}

int64_t FVFileSystem::getStreamSize(FStream* stream)
{
    return inner_ ? inner_->getStreamSize(stream) : 0;
}

int64_t FVFileSystem::getFileSize(FPath* path)
{
    Mapped mapped(this, path);
    return mapped ? inner_->getFileSize(mapped.get()) : 0;
}

bool FVFileSystem::makeValidName(CmCString& name)
{
    return inner_ && inner_->makeValidName(name);
}

FFileIterator* FVFileSystem::createIterator(FPath* folder)
{
    return exists(folder) ? new FVFileIterator(this, folder) : nullptr;
}
