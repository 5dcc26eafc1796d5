// The archive file system: lookup of entries by path, window streams over stored bytes, cache copies
// of rewritten entries in a private folder, deletion marks and extraction.
#include "frame/storage/ffilearchive.h"

#include <string>
#include <sys/stat.h>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/ffilearchiveiterator.h"
#include "frame/storage/ffilearchivenode.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fprivatefolder.h"
#include "frame/storage/fstreamproxy.h"

OX_REGISTER_CLASS(FFileArchive, 0)

namespace {

// The trimmed, non-empty pieces of a path's full text between separators.
std::vector<std::string> piecesOf(const CmCString& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    auto flush = [&] {
        const size_t first = piece.find_first_not_of(" \t\r\n");
        const size_t last = piece.find_last_not_of(" \t\r\n");
        if (first != std::string::npos)
            pieces.push_back(piece.substr(first, last - first + 1));
        piece.clear();
    };
    for (const char* c = text.getText(); *c; ++c) {
        if (*c == FPath::kSeparator)
            flush();
        else
            piece += *c;
    }
    flush();
    return pieces;
}

} // namespace

FFileArchive::FFileArchive(FNPath* path) : path_(path ? static_cast<FNPath*>(path->clone()) : nullptr) {}

FFileArchive::FFileArchive(FStream* stream) : stream_(stream), ownsStream_(false) {}

FFileArchive::FFileArchive(const FFileArchive& other)
    : FFileSystem(other), path_(other.path_ ? static_cast<FNPath*>(other.path_->clone()) : nullptr)
{
}

FFileArchive::~FFileArchive()
{
    // A subclass's close has run in its own destructor; this one releases what the base holds.
    FFileArchive::close();
    if (path_)
        path_->release();
    if (cacheFolder_) {
        // Links inside are removed, never followed.
        gNativeFileSystem->removeFolder(cacheFolder_, true);
        cacheFolder_->release();
    }
}

void FFileArchive::setRoot(FFileArchiveNode* root)
{
    if (tree_) {
        tree_->release();
        tree_ = nullptr;
    }
    delete root_;
    root_ = root;
}

bool FFileArchive::closeArchiveStream()
{
    bool closed = true;
    if (stream_ && ownsStream_)
        closed = gNativeFileSystem->closeStream(stream_);
    if (ownsStream_)
        stream_ = nullptr;
    return closed;
}

bool FFileArchive::open()
{
    if (!path_)
        return stream_ != nullptr;
    closeArchiveStream();
    stream_ = gNativeFileSystem->openStream(path_, kRead | kShareRead);
    return stream_ != nullptr;
}

bool FFileArchive::close()
{
    const bool closed = path_ ? closeArchiveStream() : true;
    setRoot(nullptr);
    return closed;
}

bool FFileArchive::createFromFolder(FNPath*, int32_t, UProgressReporter*) { return false; }
bool FFileArchive::compact(int32_t, FNPath*, UProgressReporter*) { return false; }
FFileArchiveNode* FFileArchive::createNode(bool) { return nullptr; }

FFileArchiveNode* FFileArchive::findNode(FPath* path) const
{
    if (!root_ || !path)
        return nullptr;
    FFileArchiveNode* node = root_;
    for (const std::string& piece : piecesOf(path->fullPath())) {
        node = node->findChild(piece.c_str());
        if (!node)
            return nullptr;
    }
    return node;
}

FFileArchiveNode* FFileArchive::makeNodePath(FPath* path)
{
    if (!path)
        return nullptr;
    std::vector<std::string> pieces = piecesOf(path->isFolder() ? path->fullPath() : path->folder());
    for (const std::string& piece : pieces)
        if (!FFileArchiveNode::isSafeName(piece.c_str()))
            return nullptr;
    if (!path->isFolder() && !FFileArchiveNode::isSafeName(path->getName().getText()))
        return nullptr;
    if (!root_) {
        root_ = createNode(true);
        if (!root_)
            return nullptr;
    }
    FFileArchiveNode* node = root_;
    for (const std::string& piece : pieces) {
        FFileArchiveNode* folder = node->findFolder(piece.c_str());
        if (!folder) {
            folder = createNode(true);
            if (!folder)
                return nullptr;
            folder->setName(piece.c_str());
            node->addChild(folder);
        }
        node = folder;
    }
    if (path->isFolder())
        return node;
    FFileArchiveNode* file = createNode(false);
    if (!file)
        return nullptr;
    file->setName(path->getName().getText());
    node->addChild(file);
    return file;
}

FNPath* FFileArchive::getCachePath(FPath* path)
{
    if (!path)
        return nullptr;
    if (!cacheFolder_) {
        CmCString name = path_ ? path_->getName() : CmCString("filearchive");
        gNativeFileSystem->makeValidName(name);
        cacheFolder_ = fprivatefolder::create("fcache", name.getText());
        if (!cacheFolder_)
            return nullptr;
    }
    CmCString full = cacheFolder_->nativePath();
    for (const std::string& piece : piecesOf(path->fullPath())) {
        if (!FFileArchiveNode::isSafeName(piece.c_str()))
            return nullptr;
        full.append("/").append(piece.c_str());
    }
    return new FNPath(full.getText(), path->isFolder() ? FPath::kFolder : FPath::kFile);
}

FStream* FFileArchive::createStream(FPath* path, int32_t access, int32_t* error, CmObject* errorObject)
{
    if (!path || path->isFolder())
        return nullptr;
    FFileArchiveNode* node = findNode(path);
    if (node && node->isFolder())
        return nullptr;
    if (!node)
        node = makeNodePath(path);
    if (!node)
        return nullptr;
    FPath entryPath;
    node->getPath(entryPath);
    FRef<FNPath> cache = FRef<FNPath>::adopt(getCachePath(&entryPath));
    if (!cache)
        return nullptr;
    FStream* stream = gNativeFileSystem->createStream(cache.get(), access | kCreateFolders, error, errorObject);
    if (stream) {
        node->setFlag(FFileArchiveNode::kCached, true);
        // A file written anew exists again, whatever was deleted before.
        node->setFlag(FFileArchiveNode::kDeleted, false);
    }
    return stream;
}

FStream* FFileArchive::openStream(FPath* path, int32_t access, int32_t* error, CmObject* errorObject)
{
    if (!path || path->isFolder() || !stream_)
        return nullptr;
    FFileArchiveNode* node = findNode(path);
    if (!node || node->isDeleted() || node->isFolder())
        return nullptr;
    FPath entryPath;
    node->getPath(entryPath);
    if ((access & kWrite) && !node->isCached()) {
        FRef<FNPath> cache = FRef<FNPath>::adopt(getCachePath(&entryPath));
        if (cache && copyStream(this, &entryPath, gNativeFileSystem, cache.get(), nullptr, true))
            node->setFlag(FFileArchiveNode::kCached, true);
    }
    if (node->isCached()) {
        FRef<FNPath> cache = FRef<FNPath>::adopt(getCachePath(&entryPath));
        return cache ? gNativeFileSystem->openStream(cache.get(), access, error, errorObject) : nullptr;
    }
    if (node->getOffset() < 0 || node->getSize() <= 0)
        return nullptr;
    return new FStreamProxy(stream_, node->getOffset(), node->getSize());
}

bool FFileArchive::closeStream(FStream* stream, int32_t* error, CmObject* errorObject)
{
    if (!stream)
        return false;
    if (stream->isKindOf<FFileStream>())
        return gNativeFileSystem->closeStream(stream, error, errorObject);
    if (stream->isKindOf<FStreamProxy>() && static_cast<FStreamProxy*>(stream)->getSource() == stream_) {
        stream->release();
        return true;
    }
    return false;
}

bool FFileArchive::deleteFile(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    if (!node || node == root_)
        return false;
    if (node->isCached()) {
        FPath entryPath;
        node->getPath(entryPath);
        FRef<FNPath> cache = FRef<FNPath>::adopt(getCachePath(&entryPath));
        if (cache)
            gNativeFileSystem->deleteFile(cache.get());
        node->setFlag(FFileArchiveNode::kCached, false);
    }
    node->setFlag(FFileArchiveNode::kDeleted, true);
    return true;
}

bool FFileArchive::exists(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    return node && !node->isDeleted();
}

bool FFileArchive::rename(FPath* path, const char* newName)
{
    FFileArchiveNode* node = findNode(path);
    if (!node || node == root_ || node->isDeleted() || !FFileArchiveNode::isSafeName(newName))
        return false;
    FPath before;
    node->getPath(before);
    FRef<FNPath> oldCache = FRef<FNPath>::adopt(cacheFolder_ ? getCachePath(&before) : nullptr);
    node->setName(newName);
    // The cache copies follow the entry, since their place is derived from its path.
    if (oldCache && fnativefiles::exists(oldCache->nativePath().getText())) {
        FPath after;
        node->getPath(after);
        FRef<FNPath> newCache = FRef<FNPath>::adopt(getCachePath(&after));
        if (newCache)
            fnativefiles::renameNoReplace(oldCache->nativePath().getText(), newCache->nativePath().getText());
    }
    return true;
}

int64_t FFileArchive::getStreamSize(FStream* stream)
{
    if (!stream)
        return 0;
    if (stream->isKindOf<FFileStream>())
        return gNativeFileSystem->getStreamSize(stream);
    if (stream->isKindOf<FStreamProxy>() && static_cast<FStreamProxy*>(stream)->getSource() == stream_)
        return static_cast<FStreamProxy*>(stream)->getSize();
    return 0;
}

int64_t FFileArchive::getFileSize(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    if (!node)
        return 0;
    if (node->isCached()) {
        FPath entryPath;
        node->getPath(entryPath);
        FRef<FNPath> cache = FRef<FNPath>::adopt(getCachePath(&entryPath));
        return cache ? gNativeFileSystem->getFileSize(cache.get()) : 0;
    }
    return node->isFolder() ? 0 : node->getSize();
}

FFileIterator* FFileArchive::createIterator(FPath* folder)
{
    return exists(folder) ? new FFileArchiveIterator(this, folder) : nullptr;
}

bool FFileArchive::extractFile(FPath* entryPath, FNPath* destinationFolder, UProgressReporter* progress)
{
    FFileArchiveNode* node = findNode(entryPath);
    if (!node || node->isFolder() || !destinationFolder)
        return false;
    CmCString name;
    node->getName(name);
    // A name from the archive never leads out of the destination.
    if (!FFileArchiveNode::isSafeName(name.getText()))
        return false;
    FRef<FNPath> target = FRef<FNPath>::adopt(new FNPath(name.getText(), *destinationFolder, FPath::kFile));
    return copyStream(this, entryPath, gNativeFileSystem, target.get(), progress, false) != nullptr;
}

bool FFileArchive::extractAll(FNPath* destinationFolder, UProgressReporter* progress)
{
    if (!stream_ || !root_ || !destinationFolder)
        return false;
    return extractFolder(root_, destinationFolder, progress);
}

bool FFileArchive::extractFolder(FFileArchiveNode* folder, FNPath* destination, UProgressReporter* progress)
{
    CmAutoPtr<CmIterator> children(folder->createChildIterator());
    while (auto* child = static_cast<FFileArchiveNode*>(children->next())) {
        if (child->isDeleted())
            continue;
        CmCString name;
        child->getName(name);
        if (!FFileArchiveNode::isSafeName(name.getText()))
            return false;
        if (child->isFolder()) {
            FRef<FNPath> sub = FRef<FNPath>::adopt(new FNPath(name.getText(), *destination, FPath::kFolder));
            // A link in the destination standing where a folder goes could lead out of it.
            struct stat info;
            const CmCString text = sub->nativePath();
            if (::lstat(text.getText(), &info) == 0 && !S_ISDIR(info.st_mode))
                return false;
            if (!gNativeFileSystem->createFolder(sub.get()) || !extractFolder(child, sub.get(), progress))
                return false;
            continue;
        }
        FPath entryPath;
        child->getPath(entryPath);
        if (!extractFile(&entryPath, destination, progress))
            return false;
    }
    return true;
}

CmCString FFileArchive::getName() const
{
    return path_ ? path_->getName() : CmCString();
}
