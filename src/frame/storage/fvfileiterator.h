// FVFileIterator: walks a folder of a virtual file system, answering virtual paths.
#pragma once

#include "frame/storage/ffileiterator.h"

class FVFileSystem;

// Made by FVFileSystem::createIterator for its caller, who releases it; one thread. The virtual file
// system is not retained (it outlives its iterators); the inner iterator and the paths are owned.
class FVFileIterator : public FFileIterator {
    OX_CLASS(FVFileIterator, FFileIterator)
public:
    FVFileIterator(FVFileSystem* fileSystem = nullptr, FPath* folder = nullptr);
    // A copy walks the same folder from its start.
    FVFileIterator(const FVFileIterator& other);
    FVFileIterator& operator=(const FVFileIterator&) = delete;
    ~FVFileIterator() override;

    FPath* current() override;
    FPath* next() override;
    void rewind() override;

private:
    FPath* answer(FPath* inner);

    FVFileSystem* fileSystem_;
    FFileIterator* inner_ = nullptr;
    FPath* mapped_ = nullptr;
    FPath* returned_ = nullptr;
};
