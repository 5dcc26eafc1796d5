// UFileFinder: the finder of files and folders by name (or type) below a search folder, and
// UFileFinderDef, its result list of name, folder and size.
#pragma once

#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/ufinderdef.h"

class FFolderScanner;

// Reference counted like every finder. Its results are copies of the scanned paths that it owns.
// The walk follows no links into other folders, and without a search folder it covers the local
// file systems only (network mounts are left out). On a threaded finder the walk, the filter and
// addResult run on the search thread.
class UFileFinder : public UFinder {
    OX_CLASS(UFileFinder, UFinder)
public:
    UFileFinder() = default;
    // Takes over the caller's reference to the filter (may be null).
    explicit UFileFinder(CmObjectFilter* filter);
    // One name filter made from the text.
    explicit UFileFinder(const char* name);
    UFileFinder(const UFileFinder& other);
    UFileFinder& operator=(const UFileFinder&) = delete;
    ~UFileFinder() override;

    void beginSearch(CmObjectFilter* filter) override;
    void endSearch() override;
    CmObject* nextCandidate() override;
    void clearResults() override;
    // Keeps a copy of the path, not the scanner's own object.
    bool addResult(CmObject* object) override;
    UFinderDef* createMatrixDef() override;
    UColumnList* createColumns() override;
    bool isValid() const override { return true; }

private:
    FFolderScanner* scanner_ = nullptr; // owned, during a search
};

// Owned by the result list; draws a path's name, folder and size.
class UFileFinderDef : public UFinderDef {
    OX_CLASS(UFileFinderDef, UFinderDef)
public:
    UFileFinderDef() = default;
    explicit UFileFinderDef(UFinder* finder) : UFinderDef(finder) {}
    UFileFinderDef(const UFileFinderDef& other) = default;

    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
};
