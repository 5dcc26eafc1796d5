// UDrawViewLink: what draw ports and off-screen buffers ask of views (their devices, offsets, visible
// and client rectangles, parents and window background), supplied by the view tree when it starts.
#pragma once

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/urect.h"

class UView;
class UDrawDevice;
class UPhysicalDrawDevice;

// Plain function slots, set once on the main thread by the view tree (setDrawViewLink) and read by
// the drawing code there. A slot left empty answers "none": no device, a zero offset, empty rectangles.
struct UDrawViewLink {
    // The device the view draws on with one reference for the caller; offset gathers the view's
    // position on the way up to the view that has the device.
    UPhysicalDrawDevice* (*getDrawDevice)(UView* view, UPoint& offset) = nullptr;
    UPoint (*localToWindowOffset)(UView* view) = nullptr;
    URect (*getVisibleRect)(UView* view) = nullptr;
    URect (*getVisibleFrameRect)(UView* view) = nullptr;
    URect (*getClientRect)(UView* view) = nullptr;
    UView* (*getParent)(UView* view) = nullptr;
    // The background brush of the view's window.
    UBrush (*getBackgroundBrush)(UView* view) = nullptr;
    // Points the view's own draw device at a buffer (null clears it); the view holds no reference.
    void (*setDrawDevice)(UView* view, UDrawDevice* device) = nullptr;
    // A new screen device for a view without a parent, with one reference for the caller.
    UPhysicalDrawDevice* (*newScreenDevice)(UView* view) = nullptr;
};

void setDrawViewLink(const UDrawViewLink& link);
const UDrawViewLink& getDrawViewLink();
