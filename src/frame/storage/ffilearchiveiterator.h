// FFileArchiveIterator: walks the entries of one folder of an archive, deleted ones included.
#pragma once

#include "frame/storage/ffileiterator.h"
#include "frame/storage/fpath.h"

class CmIterator;
class FFileArchive;

// Made by FFileArchive::createIterator for its caller, who releases it before the archive changes its
// tree; one thread. The path it answers is its own, overwritten by the next call.
class FFileArchiveIterator : public FFileIterator {
    OX_CLASS(FFileArchiveIterator, FFileIterator)
public:
    FFileArchiveIterator(FFileArchive* archive = nullptr, FPath* folder = nullptr);
    // A copy walks the same folder from its start.
    FFileArchiveIterator(const FFileArchiveIterator& other);
    FFileArchiveIterator& operator=(const FFileArchiveIterator&) = delete;
    ~FFileArchiveIterator() override;

    FPath* current() override;
    FPath* next() override;
    void rewind() override;

private:
    FFileArchive* archive_;
    CmIterator* children_ = nullptr;
    FPath* entry_;
};
