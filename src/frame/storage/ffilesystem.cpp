// The file system's neutral base answers, copying stream by stream and counting through an iterator.
#include "frame/storage/ffilesystem.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fstreamerror.h"

OX_REGISTER_CLASS(FFileSystem, 0)

namespace {

UTranslatableString gUnitNames[] = {
    UTranslatableString("Bytes"),
    UTranslatableString("KB"),
    UTranslatableString("MB"),
    UTranslatableString("GB"),
};

} // namespace

FFileSystem::~FFileSystem() = default;

FStream* FFileSystem::createStream(FPath*, int32_t, int32_t*, CmObject*) { return nullptr; }
FStream* FFileSystem::openStream(FPath*, int32_t, int32_t*, CmObject*) { return nullptr; }
bool FFileSystem::closeStream(FStream*, int32_t*, CmObject*) { return false; }
bool FFileSystem::deleteFile(FPath*) { return false; }
bool FFileSystem::exists(FPath*) { return false; }
bool FFileSystem::rename(FPath*, const char*) { return false; }
bool FFileSystem::move(FPath*, FPath*, int32_t) { return false; }
bool FFileSystem::createFolder(FPath*) { return false; }
FPath* FFileSystem::selectOrCreateFolder(const char*, FPath*) { return nullptr; }
FPath* FFileSystem::selectFolder(const char*, FPath*) { return nullptr; }
bool FFileSystem::setCurrentFolder(FPath*) { return false; }
bool FFileSystem::getVolumeName(FPath*, CmCString&) { return false; }
bool FFileSystem::removeFolder(FPath*, bool) { return false; }
bool FFileSystem::getFileTimes(FPath*, int64_t*, int64_t*) { return true; }
int64_t FFileSystem::getStreamSize(FStream*) { return 0; }
int64_t FFileSystem::getFileSize(FPath*) { return 0; }
bool FFileSystem::makeValidName(CmCString&) { return true; }
FFileIterator* FFileSystem::createIterator(FPath*) { return nullptr; }

FPath* FFileSystem::copyFile(FPath* source, FPath* destination, UProgressReporter* progress)
{
    return copyStream(this, source, this, destination, progress, false);
}

FPath* FFileSystem::copyStream(FFileSystem* sourceSystem, FPath* source, FFileSystem* destinationSystem,
                               FPath* destination, UProgressReporter*, bool overwrite)
{
    if (!sourceSystem || !destinationSystem || !source || !destination || !sourceSystem->exists(source))
        return nullptr;
    if (!overwrite && destinationSystem->exists(destination))
        return nullptr;
    FStream* from = sourceSystem->openStream(source, kRead | kShareRead);
    if (!from)
        return nullptr;
    FStream* to = destinationSystem->createStream(destination, kWrite);
    if (!to) {
        sourceSystem->closeStream(from);
        return nullptr;
    }
    std::vector<char> block(kCopyBlockSize);
    bool ok = true;
    for (;;) {
        const int32_t got = from->read(block.data(), kCopyBlockSize);
        if (got <= 0)
            break;
        if (to->write(block.data(), got) != got) {
            ok = false;
            break;
        }
    }
    // A read error looks like the end of the data, and a write error may show only on closing.
    ok = ok && !fStreamHasError(from) && !fStreamHasError(to);
    int32_t closeError = 0;
    sourceSystem->closeStream(from);
    destinationSystem->closeStream(to, &closeError);
    if (!ok || closeError != 0) {
        destinationSystem->deleteFile(destination);
        return nullptr;
    }
    return destination;
}

int32_t FFileSystem::countEntries(FPath* folder, bool includeFolders, bool recursive)
{
    FFileIterator* iterator = createIterator(folder);
    if (!iterator)
        return 0;
    int32_t count = 0;
    iterator->rewind();
    while (FPath* entry = iterator->next()) {
        if (!entry->isFolder()) {
            ++count;
            continue;
        }
        if (includeFolders)
            ++count;
        if (recursive)
            count += countEntries(entry, includeFolders, recursive);
    }
    iterator->release();
    return count;
}

CmCString& FFileSystem::formatSize(double size, CmCString& text)
{
    int unit = 0;
    while (size > 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    if (unit == 0)
        text.format("%d %s", static_cast<int>(size), gUnitNames[0].getText());
    else
        text.format("%.2f %s", size, gUnitNames[unit].getText());
    return text;
}
