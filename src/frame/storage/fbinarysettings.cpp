// Binary settings files, written through a replacing file stream so a crash or full disk never
// leaves a half-written settings file.
#include "frame/storage/fbinarysettings.h"

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"

namespace {

constexpr int32_t kSettingsFolder = 1;

// The file's path in the settings folder, or null for an unusable name.
FNPath* settingsPath(const char* fileName, bool createFolder)
{
    if (!fileName || !*fileName)
        return nullptr;
    auto* path = new FNPath(fileName, kSettingsFolder, FNPath::kFile, nullptr, createFolder);
    path->setFileType(getBinarySettingsFileType());
    return path;
}

} // namespace

const FFileType& getBinarySettingsFileType()
{
    static const FFileType type("Quillmark BIN File", "DATA", "bin");
    return type;
}

bool saveBinarySettings(const char* fileName, CmObject& object)
{
    FRef<FNPath> path = FRef<FNPath>::adopt(settingsPath(fileName, true));
    if (!path)
        return false;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kWrite | FFileStream::kPrivate));
    if (!stream->createReplacing(path.get()))
        return false;
    bool written;
    {
        FObjectArchive archive(stream.get(), true);
        written = object.writeTo(archive) && archive.error == 0;
    }
    if (!written) {
        stream->close(); // nothing committed: the old file stays as it was
        return false;
    }
    return stream->commit();
}

bool loadBinarySettings(const char* fileName, CmObject& object)
{
    FRef<FNPath> path = FRef<FNPath>::adopt(settingsPath(fileName, false));
    if (!path)
        return false;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kRead));
    if (!stream->open(path.get()))
        return false;
    FObjectArchive archive(stream.get(), false);
    const bool read = object.readFrom(archive) && archive.error == 0;
    stream->close();
    return read;
}
