// UJoyPad, a control that sets a horizontal and a vertical value together by dragging a handle over
// an area, and UBitmapJoyPad, the same with a picture as handle over a background picture.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"

class UBitmap;
class UDrawPort;

// A view in a view tree (reference counted, owned by its parent). The two values belong to the model
// and are not retained: the pad is their dependent and forgets one when it announces its end (code 2).
// Main thread.
class UJoyPad : public UControl {
    OX_CLASS(UJoyPad, UControl)
public:
    static constexpr int32_t kFramed = 0x8000; // field background and frame, 2-pixel margin

    UJoyPad() = default;
    UJoyPad(const URect& rect, UValue* xValue, UValue* yValue, int32_t style);
    UJoyPad(const UJoyPad& other);
    ~UJoyPad() override;

    void setResetPosition(int32_t x, int32_t y);
    UValue* getXValue() const { return xValue_; }
    UValue* getYValue() const { return yValue_; }

    void update(CmObject* sender, int32_t code) override;
    bool initialize() override;
    // "Wheel" moves one axis: the vertical one with Ctrl, in finer steps with Shift.
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    // Ctrl-click resets both values; otherwise the handle follows the mouse while a button is held.
    bool onMouseDown(const UPoint& where) override;
    void updateClientRect() override;

    virtual int32_t getKnobSize() { return knobSize_; }
    virtual void setKnobSize(int32_t size) { knobSize_ = size; }
    virtual void eraseHandle(UDrawPort& port, const URect& rect, bool move);
    virtual void drawHandle(UDrawPort& port, const URect& rect, bool move);
    // The handle's rectangle for normalized positions (0 left or top, 1 right or bottom).
    virtual void getHandleRect(URect& out, float x, float y);

private:
    float normalized(UValue* value) const;
    // The user changes one value within an edit bracket; nothing when the value is gone.
    static void userSet(UValue* value, int32_t number);

    int32_t style_ = 0;
    int32_t knobSize_ = 16;
    int32_t resetX_ = 0;
    int32_t resetY_ = 0;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
    UValue* xValue_ = nullptr; // not retained
    UValue* yValue_ = nullptr; // not retained
};

// The handle and background are shared bitmaps, retained. Same owner and thread as UJoyPad.
class UBitmapJoyPad : public UJoyPad {
    OX_CLASS(UBitmapJoyPad, UJoyPad)
public:
    UBitmapJoyPad() = default;
    UBitmapJoyPad(const URect& rect, UValue* xValue, UValue* yValue, UBitmap* handleBitmap, UBitmap* background,
                  const UPoint& offset);
    UBitmapJoyPad(const UBitmapJoyPad& other);
    UBitmapJoyPad& operator=(const UBitmapJoyPad&) = delete;
    ~UBitmapJoyPad() override;

    void eraseHandle(UDrawPort& port, const URect& rect, bool move) override;
    void drawHandle(UDrawPort& port, const URect& rect, bool move) override;

private:
    FRef<UBitmap> background_;
    FRef<UBitmap> handleBitmap_;
    UPoint backgroundOffset_;
};
