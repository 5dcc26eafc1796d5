// A second X client for the drag-and-drop smoke tests: the dragging program, which owns the drag
// selection, serves one type of data, sends the protocol's messages and hears the answers.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "platform/window/x11dnd.h"
#include "support/xtestsupport.h"

namespace xtest {

inline Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The dragging program: owns the drag selection and serves one type of data.
struct Source {
    Display* d;
    ::Window w;
    std::string type;
    std::string body;
    bool finished = false;
    long finishedAccepted = -1;
    bool statusAccepted = false;

    Source(const char* typeName, std::string data) : d(XOpenDisplay(xtest::displayName().c_str())), type(typeName), body(std::move(data))
    {
        w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XSetSelectionOwner(d, atom(d, "XdndSelection"), w, CurrentTime);
        XFlush(d);
    }
    ~Source()
    {
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }
    void send(::Window to, const char* message, long l1, long l2, long l3, long l4)
    {
        platform::sendXdndMessage(d, to, atom(d, message), w, l1, l2, l3, l4);
    }
    void pump()
    {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == SelectionRequest) {
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent answer{};
                answer.xselection.type = SelectionNotify;
                answer.xselection.requestor = r.requestor;
                answer.xselection.selection = r.selection;
                answer.xselection.target = r.target;
                answer.xselection.time = r.time;
                answer.xselection.property = None;
                if (r.target == atom(d, type.c_str())) {
                    XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
                    answer.xselection.property = r.property;
                }
                XSendEvent(d, r.requestor, False, NoEventMask, &answer);
                XFlush(d);
            } else if (e.type == ClientMessage && e.xclient.message_type == atom(d, "XdndStatus")) {
                statusAccepted = e.xclient.data.l[1] & 1;
            } else if (e.type == ClientMessage && e.xclient.message_type == atom(d, "XdndFinished")) {
                finished = true;
                finishedAccepted = e.xclient.data.l[1] & 1;
            }
        }
    }
};

} // namespace xtest
