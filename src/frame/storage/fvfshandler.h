// FVfsHandler: what turns a file of one type into a file system for the virtual file system (an
// archive opened on it), and the global list of such handlers.
#pragma once

#include "frame/storage/ffiletype.h"

class FFileSystem;
class FPath;

// Made by registerHandler and owned by the global handler list until exit; main thread.
class FVfsHandler : public CmObject {
    OX_CLASS(FVfsHandler, CmObject)
public:
    // A new file system for the file (the caller releases it), or null.
    using Factory = FFileSystem* (*)(FPath* path);

    FVfsHandler() = default;
    FVfsHandler(const FFileType& type, Factory factory) : type_(type), factory_(factory) {}

    const FFileType& getFileType() const { return type_; }
    FFileSystem* createFileSystem(FPath* path) const { return factory_ ? factory_(path) : nullptr; }

    static void registerHandler(const FFileType& type, Factory factory);
    // The first handler registered for a type equal to the given one, or null.
    static const FVfsHandler* find(const FFileType& type);

private:
    FFileType type_;
    Factory factory_ = nullptr;
};
