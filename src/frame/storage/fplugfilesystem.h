// FPlugFileSystem: the host's file system as plug-ins see it (CmFileSystemInterface over the global
// native file system), and the providers that wrap host streams and paths for plug-ins.
#pragma once

#include "frame/base/cmhostwrapper.h"

class CmCString;
class CmObject;
class FFileSystem;

// The one static file-system object; keeps no state. Every path and stream it is given must be a
// wrapper the host made. Main thread only.
class FPlugFileSystem : public CmStaticInterface<CmFileSystemInterface, kCmFileSystemIID> {
public:
    int32_t createStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream) override;
    int32_t openStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream) override;
    int32_t closeStream(CmStreamInterface* stream) override;
    int32_t deleteFile(CmPathInterface* path) override;
    int32_t exists(CmPathInterface* path, bool* result) override;
    int32_t rename(CmPathInterface* path, const char* newName) override;
    int32_t move(CmPathInterface* path, CmPathInterface* destination, int32_t flags) override;
    int32_t makeValidName(char* name) override;
    int32_t createPathFromUrl(const char* url, CmPathInterface** path) override;
    int32_t selectFile(bool save, const char* title, const CmPlugFileType* type, CmPathInterface** path) override;

    static FPlugFileSystem& get();
    // The file system it works on: the global native one.
    static FFileSystem* fileSystem();

    // The file part of a URL ("file://host/a%20b" gives "/a b"; a text without "scheme://" is taken
    // whole), percent sequences decoded; false for a text without a path or with an encoded zero byte.
    static bool filePathFromUrl(const char* url, CmCString& path);

    // Providers of the host class tables: a borrowing stream wrapper for an FStream, a path wrapper
    // for an FNPath, this object for the global file system; null for anything else.
    static IUnknown* provideStream(CmObject* object);
    static IUnknown* providePath(CmObject* object);
    static IUnknown* provideFileSystem(CmObject* object);

private:
    int32_t makeStream(CmPathInterface* path, int32_t mode, CmStreamInterface** stream, bool create);
};
