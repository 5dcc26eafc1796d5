// PDrumViewer, the drum editor's event viewer: rows of drum-map notes, each with its own quantize
// grid, and the note it creates at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "midi/ui/pmidiviewer.h"

class CmObject;

// A view of the drum editor; main thread. The row layout, grids and note making belong to the drum
// editor; this base answers no rows.
class PDrumViewer : public PMidiViewer {
    OX_CLASS(PDrumViewer, PMidiViewer)
public:
    PDrumViewer() = default;
    PDrumViewer(const URect& rect, MContext* context, CmObject* model) : PMidiViewer(rect, context, model) {}
    PDrumViewer(const PDrumViewer& other) = default;

    // A new drum note (the caller's reference) at the time with the pitch; null when none can be made.
    virtual MEvent* createNote(double time, int32_t pitch);
    // The grid time of the row under the point nearest to it, in the context's local time; -1 without a row.
    virtual double getGridTimeAt(const UPoint& where);
    // The grid times of the row at y between x1 and x2 (both included), in order.
    virtual bool getGridTimes(int32_t x1, int32_t x2, int32_t y, std::vector<double>& out);
    // The drum-map note of the row at y; -1 outside the rows.
    virtual int32_t getNoteAtY(int32_t y);
    // The quantize of the row at y (owned by the drum map); null outside the rows.
    virtual CmObject* getRowQuantize(int32_t y);
};
