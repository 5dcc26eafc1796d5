// The sending side of the X drag-and-drop protocol (version 5): while a drag of the program's leaves
// its windows, the aware window under the pointer is told of the drag, and on a drop it is served
// the dragged file list ("text/uri-list") or text (UTF-8) from the drag selection.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>

#include "platform/window/dropdata.h"

namespace platform {

// One per drag, on the thread that reads the display's events. The source window owns the drag
// selection for the drag's duration.
class XdndSender {
public:
    XdndSender(Display* display, ::Window sourceWindow, DropData data);
    XdndSender(const XdndSender&) = delete;
    XdndSender& operator=(const XdndSender&) = delete;
    ~XdndSender();

    // The program's own windows, which the program tracks itself.
    std::function<bool(::Window)> isOwnWindow;

    // The pointer at a root point outside the program's windows: enter, leave and position messages
    // as the aware window under it changes. True when that window said it would take a drop.
    bool moveTo(int rootX, int rootY);
    // The button was let go: drops on the window under the pointer when it accepts, and waits (at
    // most the given time) for it to fetch the data and finish. True when it took the drop.
    bool drop(int timeoutMs);
    // The drag ended elsewhere: the window under the pointer hears that it left.
    void leave();
    // Takes one event for the source window (status, finished, requests for the data); true when it
    // belonged to the drag.
    bool handle(const XEvent& event);

private:
    ::Window awareWindowAt(int rootX, int rootY, long& version) const;
    void send(::Window to, Atom type, long l1, long l2, long l3, long l4);
    void answerRequest(const XSelectionRequestEvent& request);

    Display* display_;
    ::Window source_;
    DropData data_;
    std::string uriBody_;
    ::Window target_ = 0;
    long targetVersion_ = 0;
    bool accepted_ = false;
    bool waitingStatus_ = false;
    bool finished_ = false;
    bool finishedAccepted_ = false;
    Atom aware_, enter_, position_, status_, leave_, drop_, finishedAtom_, selection_, typeList_, actionCopy_, uriList_,
        utf8_, plainUtf8_, targets_;
};

} // namespace platform
