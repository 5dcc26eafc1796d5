// The resource archive's writing side: new archives, archives built from folders, entry data (stored
// or compressed), the directory with its trailer, and compaction into a new file.
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "frame/base/fref.h"
#include "frame/base/fuid.h"
#include "frame/storage/fcompressionengine.h"
#include "frame/storage/fcompressionstream.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fprivatefolder.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fresourceentry.h"

namespace {

constexpr int32_t kResourceArchiveWriteChunkSize = 65536;

// Writes the records of the folder's children that are not deleted; false for a name that could not
// be read back.
bool writeEntries(FFileArchiveNode* folder, FStream& out, int32_t& count)
{
    CmAutoPtr<CmIterator> children(folder->createChildIterator());
    while (auto* entry = static_cast<FResourceEntry*>(children->next())) {
        if (entry->isDeleted())
            continue;
        const int32_t length = entry->name.getLength();
        if (length > FResourceArchive::kMaxNameLength)
            return false;
        if (!out.writeInt32(entry->flags))
            return false;
        if (!out.writeInt32(entry->isFolder() ? 0 : entry->offset))
            return false;
        if (!out.writeInt32(entry->isFolder() ? 0 : entry->storedSize))
            return false;
        if ((entry->flags & FResourceEntry::kCompressed) && !out.writeInt32(entry->uncompressedSize))
            return false;
        if (out.write(entry->name.getText(), length + 1) != length + 1)
            return false;
        ++count;
        if (entry->isFolder()) {
            if (!writeEntries(entry, out, count))
                return false;
            if (!out.writeInt32(FResourceEntry::kFolder))
                return false;
            if (!out.writeInt32(0))
                return false;
            if (!out.writeInt32(0))
                return false;
            out.write("..", 3);
            ++count;
        }
    }
    return true;
}

// Copies a finished file to where it belongs. An existing file there is replaced only when the copy
// is complete (the native file system writes beside it and renames); a new one is removed on failure.
bool installFile(FNPath* source, FNPath* destination)
{
    FStream* in = gNativeFileSystem->openStream(source, FFileSystem::kRead);
    if (!in)
        return false;
    const bool existed = gNativeFileSystem->exists(destination);
    FStream* out = gNativeFileSystem->createStream(destination, FFileSystem::kWrite);
    if (!out) {
        gNativeFileSystem->closeStream(in);
        return false;
    }
    std::vector<char> buffer(kResourceArchiveWriteChunkSize);
    bool complete = true;
    for (;;) {
        const int32_t got = in->read(buffer.data(), kResourceArchiveWriteChunkSize);
        if (got == 0)
            break;
        if (got < 0 || out->write(buffer.data(), got) != got) {
            complete = false;
            break;
        }
    }
    complete = complete && !static_cast<FFileStream*>(in)->hasError();
    if (!complete)
        static_cast<FFileStream*>(out)->setError(EIO); // keeps the old file
    gNativeFileSystem->closeStream(in);
    const bool closed = gNativeFileSystem->closeStream(out);
    if (!(complete && closed) && !existed)
        gNativeFileSystem->deleteFile(destination);
    return complete && closed;
}

} // namespace

bool FResourceArchive::create(int32_t flags)
{
    close();
    if (flags & kCompress)
        createEngine(nullptr);
    if (!path_)
        return false;
    stream_ = gNativeFileSystem->createStream(path_, kRead | kWrite | kShareRead);
    ownsStream_ = true;
    if (!stream_)
        return false;
    stream_->swapBytes = 0;
    if (stream_->write(kHeader, kHeaderSize) != kHeaderSize) {
        close();
        return false;
    }
    setRoot(createNode(true));
    return true;
}

bool FResourceArchive::writeEntryData(FStream* input, FResourceEntry* entry)
{
    bool compress = false;
    if (engine_)
        compress = estimateCompressionRatio(input, engine_, 0.5f) < 1.0f;
    input->rewind();
    const int64_t offset = stream_->getPosition();
    if (offset < kHeaderSize || offset > INT32_MAX)
        return false;
    int64_t stored = 0;
    int64_t uncompressed = 0;
    bool complete = true;
    if (compress) {
        complete = compressStream(input, stream_, engine_, 0.5f);
        stored = stream_->getPosition() - offset;
        uncompressed = input->getPosition();
    } else {
        std::vector<char> buffer(kResourceArchiveWriteChunkSize);
        for (;;) {
            const int32_t got = input->read(buffer.data(), kResourceArchiveWriteChunkSize);
            if (got <= 0) {
                complete = got == 0; // a damaged source is no end
                break;
            }
            const int32_t put = stream_->write(buffer.data(), got);
            if (put > 0)
                stored += put;
            if (put != got) {
                complete = false;
                break;
            }
        }
        uncompressed = stored;
    }
    // The record's fields are 32-bit: what does not fit cannot be stored.
    if (offset + stored > INT32_MAX || uncompressed > INT32_MAX || uncompressed < 0)
        complete = false;
    entry->offset = static_cast<int32_t>(offset);
    entry->storedSize = static_cast<int32_t>(stored);
    entry->uncompressedSize = static_cast<int32_t>(uncompressed);
    entry->flags = compress ? (entry->flags | FResourceEntry::kCompressed) : (entry->flags & ~FResourceEntry::kCompressed);
    return complete;
}

bool FResourceArchive::writeDirectory()
{
    if (!stream_ || !root_)
        return false;
    FRef<FMemoryStream> directory = FRef<FMemoryStream>::adopt(new FMemoryStream);
    directory->swapBytes = 0;
    directory->setCapacity(4096);
    int32_t count = 0;
    if (!writeEntries(root_, *directory, count))
        return false;
    const int64_t size = directory->getPosition();
    if (size > INT32_MAX)
        return false;
    if (engine_) {
        FUID id;
        engine_->getID(id);
        char text[FUID::kStringSize];
        id.toString(text);
        directory->write(text, 32);
    }
    if (!directory->writeInt32(static_cast<int32_t>(size)))
        return false;
    if (!directory->writeInt32(count))
        return false;
    if (!directory->writeInt32(engine_ ? 48 : 16))
        return false;
    directory->write(engine_ ? "QRF2" : "QRFF", 4);
    const int64_t total = directory->getPosition();
    return stream_->write(directory->getBuffer(), static_cast<int32_t>(total)) == total;
}

bool FResourceArchive::createFromFolder(FNPath* folder, int32_t flags, UProgressReporter*)
{
    close();
    if (!folder || !create(flags & kCompress))
        return false;
    const bool added = addFolder(root_, folder, (flags & kRecursive) != 0);
    return writeDirectory() && added;
}

bool FResourceArchive::addFolder(FFileArchiveNode* entry, FNPath* folder, bool recursive)
{
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(gNativeFileSystem->createIterator(folder));
    if (!iterator)
        return false;
    iterator->rewind();
    while (FPath* found = iterator->next()) {
        // The iterator refills its path at every step.
        FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(*static_cast<FNPath*>(found)));
        if (path->isFolder()) {
            if (!recursive)
                continue;
            FFileArchiveNode* sub = createNode(true);
            sub->setName(path->getName().getText());
            entry->addChild(sub);
            // A sub-folder that cannot be listed is left empty, as unreadable files are left out.
            addFolder(sub, path.get(), true);
            continue;
        }
        // Links are not followed: a link in the tree could lead anywhere.
        if (!path->isFile())
            continue;
        FStream* input = gNativeFileSystem->openStream(path.get(), kRead | kShareRead);
        if (!input)
            continue;
        auto* file = static_cast<FResourceEntry*>(createNode(false));
        file->setName(path->getName().getText());
        if (writeEntryData(input, file) && file->storedSize > 0)
            entry->addChild(file);
        else
            delete file;
        gNativeFileSystem->closeStream(input);
    }
    return true;
}

bool FResourceArchive::copyEntries(FResourceArchive* target, FFileArchiveNode* folder)
{
    CmAutoPtr<CmIterator> children(folder->createChildIterator());
    while (auto* entry = static_cast<FResourceEntry*>(children->next())) {
        if (entry->isDeleted())
            continue;
        if (entry->isFolder()) {
            if (!copyEntries(target, entry))
                return false;
            continue;
        }
        if (!entry->isCached() && entry->storedSize == 0) {
            // An empty file has no stream to open; it stays an empty entry.
            entry->offset = static_cast<int32_t>(target->stream_->getPosition());
            entry->flags &= ~FResourceEntry::kCompressed;
            entry->uncompressedSize = 0;
            continue;
        }
        FPath path;
        entry->getPath(path);
        FStream* input = openStream(&path, kRead | kShareRead);
        if (!input)
            return false;
        const bool written = target->writeEntryData(input, entry);
        closeStream(input);
        if (!written)
            return false;
    }
    return true;
}

bool FResourceArchive::compact(int32_t flags, FNPath* target, UProgressReporter*)
{
    if (!path_ || !stream_ || !root_)
        return false;
    bool compress = (flags & kCompress) != 0;
    if (compress && !engine_)
        compress = createEngine(nullptr);
    CmCString name = path_->getName();
    gNativeFileSystem->makeValidName(name);
    FRef<FNPath> work = FRef<FNPath>::adopt(fprivatefolder::create("fcompact", name.getText()));
    if (!work)
        return false;
    FRef<FNPath> written = FRef<FNPath>::adopt(new FNPath(name.getText(), *work, FPath::kFile));
    bool complete;
    {
        FRef<FResourceArchive> fresh = FRef<FResourceArchive>::adopt(new FResourceArchive(written.get()));
        complete = fresh->create(compress ? kCompress : 0) && copyEntries(fresh.get(), root_);
        if (complete) {
            // The new file's directory describes this tree, whose records now point into it.
            FFileArchiveNode* own = fresh->root_;
            fresh->root_ = root_;
            complete = fresh->writeDirectory();
            fresh->root_ = own;
        }
        complete = fresh->close() && complete;
    }
    // This archive's own file is complete first (a file still being written is put in place now), and
    // is then replaced only by a complete new one.
    close();
    if (complete)
        complete = installFile(written.get(), target ? target : path_);
    gNativeFileSystem->removeFolder(work.get(), true);
    return reopen(complete);
}

bool FResourceArchive::reopen(bool result)
{
    close();
    const bool opened = open();
    return result && opened;
}
