// The receiving side of the X drag-and-drop protocol (version 5) for one window: it announces the
// window as a drop target, answers the source's position messages, fetches the dropped data (a
// file list or UTF-8 text) and reports it; and the reader of "text/uri-list" bodies.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/dropdata.h"

namespace platform {

// Reads a "text/uri-list" body: lines ended by CR LF (a lone LF is taken too), comment lines
// ("#...") and empty lines passed over; at most kMaxUris addresses of at most kMaxUriLength bytes
// each (longer lines are dropped). Works on any bytes: the body comes from another program.
std::vector<std::string> parseUriList(const char* data, size_t size);
constexpr size_t kMaxUris = 4096;
constexpr size_t kMaxUriLength = 8192;
// The largest drop body fetched from a source, in bytes.
constexpr long kMaxDropBytes = 4L << 20;

// Sends one protocol message (a 32-bit client message whose first word names the sender's window)
// and flushes it: both sides of a drag speak only in these.
void sendXdndMessage(Display* display, ::Window to, Atom type, ::Window from, long l1, long l2, long l3, long l4);

// One per drop-target window, on the thread that reads the display's events.
class XdndReceiver {
public:
    XdndReceiver(Display* display, ::Window window);
    XdndReceiver(const XdndReceiver&) = delete;
    XdndReceiver& operator=(const XdndReceiver&) = delete;

    // Takes one event; true when it belonged to a drag over this window.
    bool handle(const XEvent& event);

    // Asked on every position (root coordinates): whether a drop there would be taken.
    std::function<bool(int x, int y)> acceptsAt;
    // Called once the data of a drop have arrived, with the drop point (root coordinates).
    std::function<void(const DropData& data, int x, int y)> dropped;
    // The drag left without a drop.
    std::function<void()> left;

private:
    void reset();
    void sendToSource(Atom type, long l1, long l2, long l3, long l4);
    void receiveData();
    Atom chooseTarget() const;

    Display* display_;
    ::Window window_;
    ::Window source_ = 0;
    std::vector<Atom> offered_;
    Atom requested_ = 0;
    bool accepted_ = false;
    int x_ = 0, y_ = 0;
    Atom aware_, enter_, position_, status_, leave_, drop_, finished_, selection_, typeList_, actionCopy_,
        uriList_, utf8_, plainUtf8_, plain_, property_;
};

} // namespace platform
