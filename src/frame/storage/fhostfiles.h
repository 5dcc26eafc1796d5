// The stream and path wrappers through which a plug-in uses host streams and native paths, and the
// conversion of file types to and from the record that crosses the boundary.
#pragma once

#include "frame/base/cmhostwrapper.h"
#include "frame/base/fref.h"

class FFileSystem;
class FFileType;
class FNPath;
class FStream;

// A stream for a plug-in. One made by the file-system object belongs to that file system until the
// plug-in closes it (or releases the wrapper, which then closes it); one made for an existing host
// stream only borrows it and never closes or releases it. Main thread only.
class FHostStream : public CmHostWrapper<CmStreamInterface, kCmStreamIID> {
    using Base = CmHostWrapper<CmStreamInterface, kCmStreamIID>;
    OX_ABSTRACT_CLASS(FHostStream, Base)
public:
    // owner: the file system that made the stream, or null for a borrowed stream.
    FHostStream(FStream* stream, FFileSystem* owner);
    FHostStream(const FHostStream&) = delete;
    FHostStream& operator=(const FHostStream&) = delete;
    ~FHostStream() override;

    int32_t read(void* buffer, int32_t count, int32_t* countRead) override;
    int32_t write(const void* buffer, int32_t count, int32_t* countWritten) override;
    int32_t seek(int64_t position, int32_t mode, int64_t* newPosition) override;
    int32_t tell(int64_t* position) override;

    FStream* getStream() const { return stream_; }
    FFileSystem* getOwner() const { return owner_.get(); }
    // Closes a stream its file system made (false for a borrowed one); the wrapper is then empty.
    bool closeStream();

    // The host object behind a stream interface the host made.
    static FHostStream* from(CmStreamInterface* stream) { return fromInterface<FHostStream>(stream); }

private:
    FStream* stream_;
    FRef<FFileSystem> owner_; // retained while the stream is open
};

// A native path for a plug-in; holds one reference to its path. Main thread only.
class FHostPath : public CmHostWrapper<CmPathInterface, kCmPathIID> {
    using Base = CmHostWrapper<CmPathInterface, kCmPathIID>;
    OX_ABSTRACT_CLASS(FHostPath, Base)
public:
    // Retains the path; null makes a new empty file path.
    explicit FHostPath(FNPath* path = nullptr);
    FHostPath(const FHostPath&) = delete;
    FHostPath& operator=(const FHostPath&) = delete;
    ~FHostPath() override;

    int32_t getFullPath(char* buffer) override;
    int32_t setPath(const char* fullPath, int32_t kind) override;
    int32_t setName(const char* name) override;
    int32_t getName(char* buffer) override;
    int32_t getFolder(char* buffer) override;
    int32_t getKind(int32_t* kind) override;
    int32_t descend(const char* name, int32_t kind) override;
    int32_t ascend() override;
    int32_t getFileType(CmPlugFileType* type) override;
    int32_t setFileType(const CmPlugFileType* type) override;

    FNPath* getPath() const { return path_.get(); }
    static FHostPath* from(CmPathInterface* path) { return fromInterface<FHostPath>(path); }

    // Kinds on the interface: 0 file, 1 folder, 2 shortcut; anything else is a file.
    static int16_t kindFromInterface(int32_t kind);

private:
    FRef<FNPath> path_;
};

// The record's type code, extension and MIME type into a file type (other texts cleared; texts read
// no further than their fields), and back (longer texts cut).
void readFileTypeRecord(const CmPlugFileType& record, FFileType& type);
void writeFileTypeRecord(const FFileType& type, CmPlugFileType& record);
// Copies a text into a caller buffer of kCmTextBufferSize bytes: the empty text when it does not fit.
void copyToCallerBuffer(const char* text, char* buffer);
