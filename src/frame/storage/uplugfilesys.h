// UPlugFileSys: a file system whose files are the named resources a plug-in hands out through its
// resource interface; the skin loader reads a plug-in's bitmaps and descriptions through it.
#pragma once

#include <set>

#include "frame/base/cmhostinterfaces.h"
#include "frame/storage/ffilesystem.h"

// Made by whoever builds a plug-in's editor or page, which owns it (a reference) while the skin loader
// uses it; holds one reference to the plug-in's resource interface. Main thread only. Read-only:
// every operation that is not listed below keeps the base's neutral answer.
class UPlugFileSys : public FFileSystem {
    OX_CLASS(UPlugFileSys, FFileSystem)
public:
    // Without resources (made by name).
    UPlugFileSys() = default;
    // Adds a reference to the resources.
    explicit UPlugFileSys(CmResourceInterface* resources);
    // The same resources with a reference of its own; no streams.
    UPlugFileSys(const UPlugFileSys& other);
    UPlugFileSys& operator=(const UPlugFileSys&) = delete;
    // Releases the resources and any stream still open.
    ~UPlugFileSys() override;

    // A memory stream holding the resource named by the path's full text; null without resources,
    // for any access but reading (1) and sharing reads (4), or for a missing or empty resource.
    FStream* openStream(FPath* path, int32_t access, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    // Releases a stream this file system opened; false for any other.
    bool closeStream(FStream* stream, int32_t* error = nullptr, CmObject* errorObject = nullptr) override;
    // Every name counts as present; a missing resource shows when it is opened.
    bool exists(FPath* path) override;
    int64_t getFileSize(FPath* path) override;
    int64_t getStreamSize(FStream* stream) override;

    CmResourceInterface* getResources() const { return resources_; }

private:
    // The resource's size as the plug-in reports it; 0 when it reports none.
    int32_t resourceSize(const char* name) const;

    CmResourceInterface* resources_ = nullptr;
    std::set<FStream*> openStreams_;
};
