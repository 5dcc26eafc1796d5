// FResourceEntry: an entry of a resource archive with its directory record (flags, offset, stored and
// uncompressed size) and its name.
#pragma once

#include <cstdint>

#include "frame/storage/ffilearchivenode.h"

// Owned by its parent entry (the root by its archive); the archive's thread.
class FResourceEntry : public FFileArchiveNode {
    OX_CLASS(FResourceEntry, FFileArchiveNode)
public:
    static constexpr int32_t kFolder = 1;
    static constexpr int32_t kFile = 2;
    static constexpr int32_t kCompressed = 4;

    explicit FResourceEntry(bool folder = false) : flags(folder ? kFolder : kFile) {}
    FResourceEntry(const FResourceEntry& other) = default;

    bool isFolder() const override { return (flags & kFolder) != 0; }
    void getTitle(CmCString& title) const override { title = name; }
    void getName(CmCString& out) const override { out = name; }
    void setName(const char* text) override { name.assign(text); }
    int64_t getOffset() const override { return offset; }
    int64_t getSize() const override { return storedSize; }
    bool isCompressed() const { return (flags & kCompressed) != 0; }

    // The record as the directory stores it.
    int32_t flags;
    int32_t offset = 0;
    int32_t storedSize = 0;
    int32_t uncompressedSize = 0;
    CmCString name;
};
