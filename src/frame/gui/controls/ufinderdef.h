// UFinderDef: the content of a finder's result list: one row per result, drawn as the finder's
// text for it, with results dragged out of the first column where the list allows it.
#pragma once

#include <cstdint>

#include "frame/gui/controls/umatrixdef.h"

class CmIterator;
class UFinder;

// Owned by the result list that shows it; the finder is not retained (its view keeps it alive).
// Main thread: it holds the finder's results lock while it walks or draws results, so a search
// thread cannot change them under it.
class UFinderDef : public UMatrixDef {
    OX_CLASS(UFinderDef, UMatrixDef)
public:
    UFinderDef() = default;
    explicit UFinderDef(UFinder* finder) : finder_(finder) {}
    UFinderDef(const UFinderDef& other) : UMatrixDef(other), finder_(other.finder_) {}
    ~UFinderDef() override;

    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    bool editCell(const URect& cell, int32_t column, int32_t row, bool fromKeyboard) override;
    void beginRows() override;
    void nextRow() override;
    void endRows() override;

    UFinder* getFinder() const { return finder_; }

protected:
    // The row's result: the walk's current one while rows are walked, else looked up by index.
    // Call with the results lock held.
    CmObject* resultAt(int32_t row) const;

private:
    UFinder* finder_ = nullptr;
    CmIterator* rows_ = nullptr; // owned, between beginRows and endRows
};
