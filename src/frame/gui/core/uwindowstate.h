// UWindowState: the four values that store a window's place (position, client size, minimised,
// maximised) in attributes or a stream, and the stored window kinds of base views.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"

class FAttributes;
class FStream;
class UWindow;

// A plain value, used on the main thread by whoever stores or restores a window.
struct UWindowState {
    UPoint position;
    UPoint clientSize;
    bool minimized = false;
    bool maximized = false;
    bool hasPosition = false;
    bool hasSize = false;

    // The window kinds a base view can be put into; a stored kind outside them means a document
    // window, so a damaged or foreign preference never leaves a view without a window.
    static int32_t checkedKind(int32_t stored);

    void capture(UWindow& window);
    // "Position", with `withSize` also "Size", and "Minimized" / "Maximized" when set.
    bool store(FAttributes& attributes, bool withSize) const;
    bool restore(const FAttributes& attributes);
    // x, y, width, height (32-bit each), minimised, maximised (16-bit each): 20 bytes.
    bool write(FStream& stream) const;
    // False, and the state unchanged, when the stream ends early.
    bool read(FStream& stream);
    // Maximised (with a maximise box), minimised (with a minimise box), then position and (for a
    // resizable window) size when the window is visible or neither minimised nor maximised.
    void apply(UWindow& window) const;
};
