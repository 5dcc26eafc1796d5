// FNFileIterator: walks the entries of one folder on this machine, one native path per entry.
#pragma once

#include <dirent.h>

#include "frame/storage/ffileiterator.h"

class FNPath;

// Made by FNFileSystem::createIterator for its caller, who releases it; used on one thread. The folder
// path is not retained (its owner keeps it while iterating). "." and ".." are passed over; names stay
// as they are on disk. The entry is one path object refilled at every step: callers that keep an
// entry keep a copy. Entry kinds come from the entry itself, never from a link's target: a link is a
// shortcut, so that walks through the tree never follow one.
class FNFileIterator : public FFileIterator {
    OX_CLASS(FNFileIterator, FFileIterator)
public:
    explicit FNFileIterator(FPath* folder = nullptr);
    // A copy walks the same folder from its start.
    FNFileIterator(const FNFileIterator& other);
    FNFileIterator& operator=(const FNFileIterator&) = delete;
    ~FNFileIterator() override;

    FPath* current() override;
    FPath* next() override;
    void rewind() override;

private:
    void closeSearch();
    // Reads the next name that is not "." or ".."; false (and the end) when there is none.
    bool step();

    FNPath* entry_;
    DIR* search_ = nullptr;
    struct dirent* found_ = nullptr;
    bool started_ = false;
    bool atEnd_ = false;
};
