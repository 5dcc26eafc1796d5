// UBitmapScrollBar: a scroll bar drawn from twelve skin bitmaps (arrows, track, thumb middle and caps
// of both directions), with arrow and page presses that repeat, thumb dragging and the wheel.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"

class UBitmap;
class UBitmapCollection;
class UDrawPort;

// Reference counted like every view; holds one reference to its value and one to its bitmap
// collection. Main thread.
class UBitmapScrollBar : public UControl {
    OX_CLASS(UBitmapScrollBar, UControl)
public:
    enum Part : int32_t { kNoPart = 0, kFirstArrow, kSecondArrow, kTrackBefore, kTrackAfter, kThumb };

    UBitmapScrollBar() = default;
    // orientation 1 vertical, otherwise horizontal; a null value makes a UScrollValue of the bar's own.
    UBitmapScrollBar(const URect& rect, UBitmapCollection* bitmaps, int32_t orientation, UValue* value, bool stretch,
                     int32_t minimumMiddle, int32_t transferMode);
    UBitmapScrollBar(const UBitmapScrollBar& other);
    ~UBitmapScrollBar() override;

    virtual int32_t getRange();
    virtual int32_t getOrientation() { return orientation_; }

    // Fills `thumb` (local coordinates) and the full flag; false when the bar is full.
    bool computeThumb(URect& thumb);
    bool isFull() const { return full_; }
    bool isArrowsOnly() const { return arrowsOnly_; }
    int32_t getPressedPart() const { return pressedPart_; }
    int32_t getTrackLength() const { return trackLength_; }
    int32_t getThumbLength() const { return thumbLength_; }
    int32_t getArrowLength() const { return arrowLength_; }
    int32_t getLineStep() const { return lineStep_; }
    int32_t getPageStep() const { return pageStep_; }

    void update(CmObject* sender, int32_t code) override;
    bool initialize() override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;

private:
    int32_t barLength() const { return vertical_ ? getHeight() : getWidth(); }
    UBitmap* bitmap(int32_t index) const;
    void drawTrack(UDrawPort& port, const URect& thumb, bool before);
    void drawArrow(UDrawPort& port, const URect& rect, bool second);
    void drawThumb(UDrawPort& port, const URect& thumb);
    void drawMiddle(UDrawPort& port, UBitmap* b, const URect& into);
    void tileVertically(UDrawPort& port, UBitmap* b, const URect& into);
    void tileHorizontally(UDrawPort& port, UBitmap* b, const URect& into);

    FRef<UBitmapCollection> bitmaps_;
    int16_t orientation_ = 0;
    bool vertical_ = false;
    bool stretch_ = true;
    int32_t minimumMiddle_ = 2;
    int32_t transferMode_ = 4;
    int16_t thickness_ = 0;
    int16_t arrowLength_ = 0;
    int32_t trackLength_ = 1;
    int32_t thumbLength_ = 0;
    int32_t lineStep_ = 1;
    int32_t pageStep_ = 5;
    int32_t pressedPart_ = kNoPart;
    bool full_ = false;
    bool arrowsOnly_ = false;
};
