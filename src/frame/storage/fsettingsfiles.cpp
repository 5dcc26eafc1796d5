// Saving and loading the settings XML files, each replaced as a whole so that a failed save never
// costs the settings that were on disk.
#include "frame/storage/fsettingsfiles.h"

#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlparser.h"

namespace {

// "<fileName>.xml" in the settings folder, which is created when missing; null when there is no
// such folder or name.
FNPath* settingsFilesSettingsPath(const char* fileName, bool createFolder)
{
    if (!fileName || !*fileName)
        return nullptr;
    auto* path = new FNPath(FNPath::kFile);
    path->setName(fileName);
    if (!path->setSpecialFolder(FNPath::kWorkFolder, nullptr, createFolder)) {
        path->release();
        return nullptr;
    }
    path->setFileType(FXmlObjectArchive::getFileType());
    path->addExtension(false);
    return path;
}

} // namespace

bool saveXmlSettings(const char* fileName, const char* documentName, CmObject& object)
{
    FRef<FNPath> path = FRef<FNPath>::adopt(settingsFilesSettingsPath(fileName, true));
    if (!path || !documentName)
        return false;
    // The file system object is not involved: the replacing write lives in the file stream.
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kWrite | FFileStream::kPrivate));
    if (!stream->createReplacing(path.get()))
        return false;
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    bool written = false;
    {
        FXmlObjectArchive archive(stream.get(), true);
        written = object.store(*attributes) && archive.writeDocument(documentName, *attributes);
    }
    // Without commit the stream removes its temporary file and the old one stays.
    return written && stream->commit();
}

bool loadXmlSettings(const char* fileName, const char* documentName, CmObject& object)
{
    FRef<FNPath> path = FRef<FNPath>::adopt(settingsFilesSettingsPath(fileName, false));
    if (!path || !documentName)
        return false;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kRead));
    if (!stream->open(path.get()))
        return false;
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    bool restored = false;
    {
        FXmlObjectArchive archive(stream.get(), false);
        restored = archive.readDocument(documentName, *attributes) && object.restore(*attributes);
    }
    stream->close();
    return restored;
}
