// FFileIterator: the abstract iterator over the entries of a folder that a file system hands out.
#pragma once

#include "frame/base/cmobject.h"

class FPath;

// Reference-counted; made by a file system for its caller, who releases it; used on one thread. The
// folder path is not retained (its owner keeps it while iterating). The paths it hands out belong to
// the iterator and stay valid until it moves on or ends.
class FFileIterator : public FShared {
    OX_CLASS(FFileIterator, FShared)
public:
    explicit FFileIterator(FPath* folder = nullptr) : folder_(folder) {}
    ~FFileIterator() override;

    // The entry at the iterator, or null.
    virtual FPath* current();
    // The entry at the iterator, then moves on; null at the end.
    virtual FPath* next();
    // Back to the first entry.
    virtual void rewind();

    FPath* getFolder() const { return folder_; }

protected:
    FPath* folder_;
};
