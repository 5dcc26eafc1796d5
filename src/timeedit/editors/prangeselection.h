// PRangeSelection, a selection of a stretch of time over a set of rows of a row scale, with its
// highlight, the cache of the objects inside and a process-wide registry of listeners told of every change.
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/urect.h"
#include "frame/values/ucolor.h"
#include "transport/ttime.h"

class PTimeView;
class UDrawDevice;
class UScale;
class UView;

// Owned by its time view (the view is not counted); retains its row scale. Main thread.
class PRangeSelection : public GSelection {
    OX_CLASS(PRangeSelection, GSelection)
public:
    // States.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kPoint = 1;
    static constexpr int32_t kRange = 2;
    // Flags.
    static constexpr uint32_t kVisible = 0x2;
    static constexpr uint32_t kAllRows = 0x4;
    static constexpr uint32_t kAnchorEarlier = 0x8;
    static constexpr uint32_t kRelativeTimes = 0x10;
    static constexpr uint32_t kAnchorTopRow = 0x20;
    static constexpr uint32_t kQuiet = 0x40;
    static constexpr uint32_t kCollectObjects = 0x80;
    static constexpr uint32_t kObjectsCurrent = 0x100;

    PRangeSelection();
    PRangeSelection(PTimeView* owner, UScale* rowScale);
    // Copies times, rows, flags and the object cache; not the listeners.
    PRangeSelection(const PRangeSelection& other);
    ~PRangeSelection() override;

    // Notifies: drops the object cache, tells the listeners (unless quiet), then, while active,
    // the dependents.
    void changed(int32_t code) override;
    int32_t getCount() const override;
    bool add(CmObject*) override { return false; }
    bool removeCurrent(CmIterator&) override { return false; }
    bool remove(const CmObject*) override { return false; }
    bool contains(const CmObject*) const override { return false; }
    void removeAll() override;
    CmIterator* createIterator() const override;
    uint32_t getKind() const override { return kRangeKind; }

    static void addListener(PRangeSelection* selection, CmObject* listener);
    void removeListener(CmObject* listener);
    // Range colours of the highlights (shared by all selections).
    static const UColor& getRangeObjectColor();
    static void setRangeObjectColor(const UColor& color);
    static const UColor& getRangeBackColor();
    static void setRangeBackColor(const UColor& color);
    static const UColor& getRangeAltColor();
    static void setRangeAltColor(const UColor& color);

    int32_t getState() const { return state_; }
    uint32_t getRangeFlags() const { return rangeFlags_; }
    void setRangeFlag(uint32_t flag, bool on) { rangeFlags_ = on ? (rangeFlags_ | flag) : (rangeFlags_ & ~flag); }
    PTimeView* getOwner() const { return owner_; }
    UScale* getRowScale() const { return rowScale_.get(); }
    // The number of rows of the row scale (the scale itself keeps no count); 0: as many as are set.
    void setRowCount(int32_t count) { rowCount_ = count; }
    int32_t getRowCount() const;

    // Times; every setter notifies and answers true.
    bool setStart(const TTime& time);
    bool setEnd(const TTime& time);
    bool setTimes(const TTime& a, const TTime& b);
    bool setRange(const TTime& a, const TTime& b, int32_t firstRow, int32_t lastRow);
    bool extendTo(const TTime& a, const TTime& b);
    void copyFrom(const PRangeSelection& other);
    using GSelection::copyFrom;
    const TTime& getStart() const { return start_; }
    const TTime& getEnd() const { return end_; }
    void setDomain(const TTimeDomain& domain);
    const TTimeDomain& getDomain() const { return start_.getDomain(); }
    void updateState();

    // Positions, through the owner view.
    int32_t getStartX() const;
    int32_t getEndX() const;
    bool getXRange(int32_t& x1, int32_t& x2) const;
    void getYRange(int32_t& top, int32_t& bottom) const;
    bool getRect(URect& out) const;
    void getRowYRange(int32_t row, int32_t& top, int32_t& bottom) const;
    int32_t getTopY() const;
    int32_t getBottomY() const;
    void setStartX(int32_t x);
    void setEndX(int32_t x);
    void setXRange(int32_t x1, int32_t x2);
    void setRect(const URect& rect);

    // Rows.
    void setRows(int32_t first, int32_t last);
    void setRowsNotify(int32_t first, int32_t last);
    void setFirstRow(int32_t row);
    void setLastRow(int32_t row);
    void selectRow(int32_t row);
    void deselectRow(int32_t row);
    bool isRowSelected(int32_t row) const;
    bool isRowSelectedAtY(int32_t y) const;
    int32_t rowAtY(int32_t y) const;
    int32_t firstRow() const;
    int32_t lastRow() const;
    void getRows(int32_t& first, int32_t& last) const;
    int32_t countRows() const;
    bool isContiguous() const;
    bool shiftRows(int32_t delta, bool keepCount);

    // The info line's row for this range: start, end and length counted from the origin (a time in
    // this selection's domain). A new view for the caller.
    virtual UView* createInfoView(const URect& rect, double origin);

    // Objects.
    void setCollectObjects(bool on);

    // The strip of fields showing and editing this selection; the caller owns it.
    UView* createView(const URect& rect, double offset);

    // Drawing.
    void drawHighlight(UDrawDevice& port, const URect& clip, const UColor& color);

private:
    void collect() const;
    void notify() { changed(1); }
    int32_t ownerWidth() const;
    int32_t ownerHeight() const;

    int32_t state_ = kEmpty;
    PTimeView* owner_ = nullptr; // not counted
    uint32_t rangeFlags_ = 0;
    TTime start_;
    TTime end_;
    FRef<UScale> rowScale_;
    std::vector<bool> rows_;
    int32_t rowCount_ = 0;
    mutable CmArray objects_;
};

// Shows (hides) a range selection's highlight in a view, redrawing its rectangle where visible.
void showRangeSelection(PTimeView* viewer, PRangeSelection* selection);
void hideRangeSelection(PTimeView* viewer, PRangeSelection* selection);
