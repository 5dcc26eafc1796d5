// PRangeSelectManipulator: one press of the range tool, keeping a range selection following the mouse
// (a new range, an extended or re-anchored one, one edge moved, or a row toggled with Ctrl).
#pragma once

#include <cstdint>

#include "frame/graphed/edit/gmanipulator.h"
#include "transport/ttime.h"

class PRangeSelection;
class UScale;

// A time a message carries ("Snap Time", "Get Object Times"); the receiver changes it in place.
class PMessageTime : public CmObject {
public:
    explicit PMessageTime(const TTime& t) : time(t) {}
    TTime time;
};

// Made by the range tool at a press, tracked once; the tool writes its result into the selection.
// Main thread (nested mouse loop).
class PRangeSelectManipulator : public GManipulator {
    OX_CLASS(PRangeSelectManipulator, GManipulator)
public:
    // Mode bits.
    static constexpr int32_t kExisting = 0x1;  // works on the existing selection
    static constexpr int32_t kRowsOnly = 0x2;  // the times stay
    static constexpr int32_t kTimesOnly = 0x4; // the rows stay
    static constexpr int32_t kToggleRow = 0x8; // Ctrl: the pressed row is toggled

    PRangeSelectManipulator() = default;
    PRangeSelectManipulator(GViewer* viewer, const UPoint& start, UScale* rowScale, int32_t mode);
    PRangeSelectManipulator(const PRangeSelectManipulator& other) = default;

    bool track() override;
    virtual int32_t minRow() const;
    virtual int32_t maxRow() const;

    // The earlier and the later of anchor and current; both note in the selection whether the
    // anchor is the earlier end.
    const TTime& getStart() const;
    const TTime& getEnd() const;
    int32_t rowAtPoint(int32_t y) const;
    // Asks the viewer ("Snap Time"); a viewer that does not answer snaps through its own grid.
    void snapTime(TTime& time, int32_t y);

    int32_t getMode() const { return mode_; }
    int32_t getAnchorRow() const { return anchorRow_; }
    int32_t getCurrentRow() const { return currentRow_; }
    const TTime& getAnchor() const { return anchor_; }
    const TTime& getCurrent() const { return current_; }

private:
    PRangeSelection* range() const;
    bool timeAt(int32_t x, int32_t y, TTime& out);
    // Applies a press on an existing selection; false when the press ended without moving.
    bool startOnExisting(PRangeSelection& range, bool& released);

    TTime anchor_;
    TTime current_;
    int32_t anchorRow_ = 0;
    int32_t currentRow_ = 0;
    int32_t mode_ = 0;
    UScale* rowScale_ = nullptr; // not owned
};
