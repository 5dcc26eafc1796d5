// USprite: a small picture that moves over a view during a drag, saving and restoring the pixels it
// covers.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class UBitmap;
class UDrawPort;

// Made by whoever starts a drag, which holds the one reference and releases it when the drag ends.
// Not in the view tree: every call gets the port of the view it moves over and works in that view's
// coordinates. Owns its buffers; the owner object is only lent to the callback. Main thread only.
class USprite : public FShared {
    OX_CLASS(USprite, FShared)
public:
    // Keep a second buffer, so that overlapping moves only repaint the strips that change.
    static constexpr int32_t kDoubleBuffered = 0x1;

    using DrawCallback = void (*)(UDrawPort& port, USprite& sprite);

    USprite() = default;
    USprite(const URect& rect, int32_t flags, DrawCallback draw, const UPoint& grabPoint, CmObject* owner);
    USprite(const USprite& other);
    USprite& operator=(const USprite&) = delete;
    ~USprite() override;

    virtual void moveTo(UDrawPort& port, const UPoint& point);
    // Saves what lies under the sprite (within the update rectangle and the port's clip) and draws it.
    virtual void show(UDrawPort& port, const URect& update);
    // Puts the saved pixels back.
    virtual void hide(UDrawPort& port);

    // Moves the rectangle so that the grab point lies on the point; draws nothing.
    void setPosition(const UPoint& point);
    void setSize(const UPoint& size);
    void setDrawCallback(DrawCallback draw) { draw_ = draw; }
    void setOwner(CmObject* owner) { owner_ = owner; }
    CmObject* getOwner() const { return owner_; }
    const URect& getRect() const { return rect_; }
    UBitmap* getBackground() const { return background_.get(); }
    bool isShown() const { return shown_; }

    // How a rectangle `a` splits against an equally large `b`: the band of a that b leaves across its
    // full width, the side band within b's rows, and the overlap.
    static void split(const URect& a, const URect& b, URect& band, URect& side, URect& overlap);

private:
    void createBuffers();
    void releaseBuffers();
    // The part of the view in the port's device coordinates.
    static URect toDevice(UDrawPort& port, const URect& r);
    void drawPicture(UDrawPort& port);
    // Moves by repainting only the uncovered strips; false when old and new places do not touch.
    bool moveOverlapping(UDrawPort& port, const UPoint& point);

    DrawCallback draw_ = nullptr;
    URect rect_;
    UPoint grabOffset_;
    UPoint position_;
    bool shown_ = false;
    FRef<UBitmap> background_;
    FRef<UBitmap> spareBackground_; // only double buffered
    CmObject* owner_ = nullptr;          // not owned
    int32_t flags_ = 0;
};
