// UFileFilter: reads and writes objects of one class as one file type through a stream, and
// exports an object to a file the user chooses.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"

class FStream;

// Reference counted; made by the code that registers it with the converter (UConverter), which
// then owns it until exit. Main thread.
class UFileFilter : public FShared {
    OX_CLASS(UFileFilter, FShared)
public:
    UFileFilter() = default;
    UFileFilter(FStream* stream, const char* className, const FFileType& type);
    UFileFilter(const UFileFilter& other) = default;
    UFileFilter& operator=(const UFileFilter&) = delete;

    // The stream of the next read or write (not owned) must be set with setOwner first.
    virtual bool readObject(CmObject* object);
    virtual bool canRead() const;
    virtual bool writeObject(CmObject* object);
    virtual bool canWrite() const;
    // True for objects of exactly the filter's class.
    virtual bool acceptsObject(const CmObject* object) const;
    virtual const FFileType& getFileType() const { return fileType_; }
    virtual const char* getFilterClassName() const { return className_.getText(); }
    virtual void setOwner(FStream* stream) { stream_ = stream; }

    // Asks the user for a file of the filter's type and writes the object there. The file appears
    // only when the whole object was written; a failed export leaves any file of that name as it
    // was and tells the user. False when cancelled or failed.
    bool exportObject(CmObject* object);

protected:
    FStream* getStream() const { return stream_; }

private:
    FStream* stream_ = nullptr;
    FFileType fileType_;
    CmCString className_;
};
