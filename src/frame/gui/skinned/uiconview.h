// UIconView: a view holding an icon for its subclasses to draw; URubberBand: the inverting outline
// that follows the mouse while a rectangle or a line is dragged out, moved or resized.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uview.h"

class UBitmap;

// Reference counted like every view; holds one reference to its icon. Main thread.
class UIconView : public UView {
    OX_CLASS(UIconView, UView)
public:
    UIconView() = default;
    UIconView(const URect& rect, UBitmap* icon);
    UIconView(const UIconView& other);
    ~UIconView() override;

    virtual UBitmap* getIcon() const { return icon_.get(); }
    // Does not redraw.
    virtual void setIcon(UBitmap* icon);

    bool draw(const URect& update) override;

private:
    FRef<UBitmap> icon_;
};

// Drawn straight into its owner view's pixels with an inverting pen, so drawing it twice erases it.
// Reference counted (one reference at construction); the owner view is not retained and outlives
// the drag. Main thread, inside a mouse-tracking loop. Whoever ends the drag hides the band.
class URubberBand : public FShared {
    OX_CLASS(URubberBand, FShared)
public:
    static constexpr int16_t kLine = 0x1;
    static constexpr int16_t kMove = 0x2;
    static constexpr int16_t kLeft = 0x4;
    static constexpr int16_t kRight = 0x8;
    static constexpr int16_t kTop = 0x10;
    static constexpr int16_t kBottom = 0x20;
    static constexpr int16_t kFlip = static_cast<int16_t>(0x8000);

    URubberBand() : limit_() {}
    URubberBand(UView* owner, const URect& start, const UPoint& mouse, int16_t mode);
    // On the screen: no owner view.
    URubberBand(const URect& start, const UPoint& mouse, int16_t mode);
    URubberBand(const URubberBand& other) = default;

    virtual void setLimit(const URect& limit) { limit_ = limit; }
    virtual void track(const UPoint& mouse);
    virtual void show();
    virtual void hide();
    virtual void getRect(URect& out) const { out = band_; }

    bool isShown() const { return visible_; }
    int16_t getMode() const { return mode_; }
    // How often the band has been drawn (each drawing inverts it once).
    int32_t getDrawCount() const { return drawCount_; }

private:
    void drawBand();

    UView* owner_ = nullptr;
    URect band_;
    URect limit_{-2147483647, -2147483647, 2147483647, 2147483647};
    UPoint anchor_;
    UPoint last_;
    int16_t mode_ = 0;
    bool visible_ = false;
    int32_t drawCount_ = 0;
};
