// MImportFilter: a reader of another program's files into a project: its file type, the stream it
// reads, and the import into a new project's engine root or into the active project.
#pragma once

#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"

class FStream;
class MRoot;

// Reference-counted; made by the code that imports one file and released after it. Main thread.
class MImportFilter : public FShared {
    OX_ABSTRACT_CLASS(MImportFilter, FShared)
public:
    MImportFilter() = default;

    virtual const FFileType& getFileType() const = 0;
    // The opened file (not owned) that the next import reads.
    void setStream(FStream* stream) { stream_ = stream; }
    FStream* getStream() const { return stream_; }
    // Reads the file into the engine root of a new project; false when it cannot, with the reason
    // for the user in getErrorText (empty when the user has been told already or cancelled).
    [[nodiscard]] virtual bool importInto(MRoot& root) = 0;
    // Reads the file into the active project; false when it cannot.
    [[nodiscard]] virtual bool importIntoActiveProject() = 0;
    const char* getErrorText() const { return errorText_; }

protected:
    void setErrorText(const char* text) { errorText_ = text ? text : ""; }

private:
    FStream* stream_ = nullptr;
    const char* errorText_ = ""; // a translated text with static lifetime
};
