// UWindowDragger: moves a window by dragging its body and resizes a frameless one by its edges.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/gui/core/upoint.h"

class UView;
class UWindow;

// One instance for the run (getInstance); windows consult it from their mouse handling. Main thread.
class UWindowDragger : public CmObject {
    OX_CLASS(UWindowDragger, CmObject)
public:
    UWindowDragger() = default;
    UWindowDragger(const UWindowDragger& other) = default;

    static UWindowDragger* getInstance();

    // Style bits it reads: frameless (with kResizable: edges resize) and body-draggable.
    static constexpr int32_t kFrameless = 0x10000000;
    static constexpr int32_t kResizable = 0x1;
    static constexpr int32_t kDraggable = 0x8000;

    // Sets the resize cursor when the point (window coordinates) lies in a resize zone; false else.
    virtual bool setCursorForPoint(UWindow* window, const UPoint& where);
    // A left press no view took: resizes (returning when the buttons are up) or starts a move.
    virtual bool onMouseDown(UWindow* window);
    virtual void onMouseMove(UWindow* window);
    virtual void onMouseUp(UWindow* window);
    virtual bool resizeLoop(UWindow* window, int32_t dx, int32_t dy);
    virtual void startMove(UWindow* window);

    // The zone of a point in window coordinates: -1, 0 or +1 per axis.
    void findZone(UWindow* window, const UPoint& where, int32_t& dx, int32_t& dy) const;
    static bool setResizeCursor(UView* view, int32_t dx, int32_t dy);
    // The cursor kind (5 to 8) of a zone, 0 for none.
    static int32_t cursorKindFor(int32_t dx, int32_t dy);

    bool isCapturing() const { return capturing_; }
    // True while resizeLoop runs.
    bool isResizing() const { return resizing_; }
    void setBorder(const UPoint& border) { border_ = border; }

private:
    static bool canResize(UWindow* window);
    // Moves a captured window so that the grabbed point lies at m (screen coordinates).
    void moveTo(UWindow* window, UPoint m);

    bool capturing_ = false;
    bool resizing_ = false;
    UPoint dragOffset_;
    UPoint border_{5, 5};
};
