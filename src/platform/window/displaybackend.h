// platform::DisplayBackend: what a display offers the window system (native top-level windows that
// show pixels, input, monitors, cursors), and the raw input it hands back for routing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/dropdata.h"
#include "platform/window/wintypes.h"

namespace platform {

class WindowSystem;

// The two text selections of the desktop: the clipboard (copy and paste) and the primary selection
// (the text last selected, pasted with the middle button).
enum class Selection { Clipboard, Primary };

// Input as a display reports it, before routing. Pointer positions are in screen coordinates;
// `topLevel` names the native window the display saw it in (0: the system finds it by position).
struct RawInput {
    enum class Kind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp } kind = Kind::Move;
    WindowHandle topLevel = 0;
    int32_t screenX = 0, screenY = 0;
    int32_t button = 0;     // for ButtonDown and ButtonUp
    int32_t wheelDelta = 0; // for Wheel
    uint32_t keySym = 0;    // for keys
    int32_t modifiers = -1; // the display's modifier state, or -1 to let the system track it
};

// A native child window given to a plug-in: its display and its id there.
struct EmbeddedWindow {
    void* display = nullptr;
    uintptr_t id = 0;
};

// Owned by the window system; lives on its thread (the main thread).
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // Called once by the window system that owns the backend.
    virtual void attach(WindowSystem* system) { system_ = system; }

    // Native top-level windows. `rect` is in screen coordinates and is the client area.
    virtual bool createNative(WindowHandle handle, WindowKind kind, WindowHandle owner, const PixelRect& rect,
                              const std::string& title) = 0;
    virtual void destroyNative(WindowHandle handle) = 0;
    virtual void showNative(WindowHandle handle, bool show) = 0;
    virtual void moveNative(WindowHandle handle, const PixelRect& rect) = 0;
    virtual void raiseNative(WindowHandle handle) = 0;
    virtual void setTitle(WindowHandle handle, const std::string& title) = 0;
    // The icon desktops show for the window: one or more pictures, each its width, its height and
    // then its pixels row by row as 0xAARRGGBB (not premultiplied). Displays without icons ignore it.
    virtual void setIcon(WindowHandle handle, const std::vector<uint32_t>& pictures)
    {
        (void)handle;
        (void)pictures;
    }
    // Shows the composited pixels of a top-level window; `dirty` is the part that changed.
    virtual void present(WindowHandle handle, const DrawSurface& pixels, const PixelRect& dirty) = 0;
    virtual void setCursor(WindowHandle handle, PointerShape shape) = 0;
    // Shows a picture as the window's cursor; backends without pictures show the arrow.
    virtual void setCursorPicture(WindowHandle handle, const std::shared_ptr<const CursorPicture>& picture)
    {
        (void)picture;
        setCursor(handle, PointerShape::Arrow);
    }
    virtual void setInputFocus(WindowHandle handle) = 0;
    // Gives a native window an outline of rectangles in its client coordinates; null gives it back its
    // rectangle. Displays without outlines ignore it.
    virtual void setShape(WindowHandle handle, const std::vector<PixelRect>* rects)
    {
        (void)handle;
        (void)rects;
    }
    // Whether the desktop's window manager frames the window with its own title bar and borders; a
    // frameless window is moved and sized by the program itself.
    virtual void setDecorated(WindowHandle handle, bool decorated)
    {
        (void)handle;
        (void)decorated;
    }

    // A real native child window inside a top-level window, handed to a plug-in that draws its own
    // editor; `rect` is in the top-level window's client coordinates. The display (an X11 `Display*`)
    // is null on displays without native windows, where the id only names the place.
    virtual bool createEmbedded(WindowHandle topLevel, const PixelRect& rect, EmbeddedWindow& out)
    {
        (void)topLevel;
        (void)rect;
        out = EmbeddedWindow{nullptr, ++lastEmbeddedId_};
        return true;
    }
    virtual void moveEmbedded(const EmbeddedWindow& window, const PixelRect& rect)
    {
        (void)window;
        (void)rect;
    }
    virtual void destroyEmbedded(const EmbeddedWindow& window) { (void)window; }

    virtual std::vector<MonitorInfo> monitors() = 0;
    virtual void warpPointer(int32_t screenX, int32_t screenY) = 0;
    // Where the pointer is now, also outside the program's windows; false when only input tells.
    virtual bool queryPointer(int32_t& /*screenX*/, int32_t& /*screenY*/) { return false; }
    // The mouse buttons (ButtonBits) the display reports held now; -1 when only input tells.
    virtual int32_t queryButtons() { return -1; }
    // The modifier keys held now (Mod bits), also outside the program's windows; false when only
    // input tells.
    virtual bool queryModifiers(int32_t& /*modifiers*/) { return false; }
    // The display's name as its programs know it (an X display's, e.g. ":1"); empty for one of its own.
    virtual std::string displayName() const { return {}; }

    // Dragging out to other programs. The dragged data is offered for the drag; dragOutOver follows
    // the pointer outside the program's windows and says whether a program there would take a drop;
    // dragOutDrop drops there (true when it took the data); dragOutEnd ends the drag without a drop.
    // A display without other programs offers nothing.
    virtual void dragOutBegin(const DropData& data) { (void)data; }
    virtual bool dragOutOver(int32_t screenX, int32_t screenY)
    {
        (void)screenX;
        (void)screenY;
        return false;
    }
    virtual bool dragOutDrop() { return false; }
    virtual void dragOutEnd() {}

    // Text selections: the clipboard and the primary selection. The text the program offers is
    // kept here; the display announces it to other programs and serves their requests from it.
    void setSelectionText(Selection which, std::string text)
    {
        owned_[index(which)] = std::move(text);
        owns_[index(which)] = true;
        claimSelection(which);
    }
    // The program's own text while it owns the selection, else another program's (false: none).
    bool getSelectionText(Selection which, std::string& out)
    {
        if (owns_[index(which)]) {
            out = owned_[index(which)];
            return true;
        }
        return readForeignSelection(which, out);
    }
    bool ownsSelection(Selection which) const { return owns_[index(which)]; }
    // Another program took the selection: our text is dropped (and wiped, it may be private).
    void selectionLost(Selection which)
    {
        std::string& text = owned_[index(which)];
        std::fill(text.begin(), text.end(), '\0');
        text.clear();
        owns_[index(which)] = false;
    }

    // Reads what the display has queued, without blocking, and hands it to the window system.
    virtual void pump() = 0;
    // Waits until the display has input, `wakeFd` becomes readable or the time is up (-1 forever).
    virtual void wait(int wakeFd, int timeoutMs) = 0;

protected:
    // Tells other programs that we own the selection now; a display without others does nothing.
    virtual void claimSelection(Selection) {}
    // Asks the selection's owner in another program for its text; false when there is none.
    virtual bool readForeignSelection(Selection, std::string&) { return false; }
    const std::string& ownedSelection(Selection which) const { return owned_[index(which)]; }

    WindowSystem* system_ = nullptr;
    uintptr_t lastEmbeddedId_ = 0;

private:
    static int index(Selection which) { return which == Selection::Primary ? 1 : 0; }

    std::string owned_[2];
    bool owns_[2] = {false, false};
};

} // namespace platform
