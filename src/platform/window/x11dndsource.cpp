// The X drag-and-drop source: finding aware windows, the enter, position, leave and drop messages,
// the status and finished answers, and serving the dragged data from the drag selection.
#include "platform/window/x11dndsource.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/window/x11dnd.h"

namespace platform {

namespace {

constexpr long kX11dndsourceVersion = 5;

// Bytes that may stand in a uri path as they are; the rest is escaped.
bool plainUriByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

} // namespace

XdndSender::XdndSender(Display* display, ::Window sourceWindow, DropData data)
    : display_(display), source_(sourceWindow), data_(std::move(data))
{
    aware_ = XInternAtom(display_, "XdndAware", False);
    enter_ = XInternAtom(display_, "XdndEnter", False);
    position_ = XInternAtom(display_, "XdndPosition", False);
    status_ = XInternAtom(display_, "XdndStatus", False);
    leave_ = XInternAtom(display_, "XdndLeave", False);
    drop_ = XInternAtom(display_, "XdndDrop", False);
    finishedAtom_ = XInternAtom(display_, "XdndFinished", False);
    selection_ = XInternAtom(display_, "XdndSelection", False);
    typeList_ = XInternAtom(display_, "XdndTypeList", False);
    actionCopy_ = XInternAtom(display_, "XdndActionCopy", False);
    uriList_ = XInternAtom(display_, "text/uri-list", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    plainUtf8_ = XInternAtom(display_, "text/plain;charset=utf-8", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    // The uri list: paths as "file://" addresses with unsafe bytes escaped, lines ended by CR LF.
    for (const std::string& path : data_.uris) {
        static const char hex[] = "0123456789ABCDEF";
        uriBody_ += "file://";
        for (unsigned char c : path) {
            if (plainUriByte(c)) {
                uriBody_ += static_cast<char>(c);
            } else {
                uriBody_ += '%';
                uriBody_ += hex[c >> 4];
                uriBody_ += hex[c & 15];
            }
        }
        uriBody_ += "\r\n";
    }
    XSetSelectionOwner(display_, selection_, source_, CurrentTime);
    XFlush(display_);
}

XdndSender::~XdndSender()
{
    if (XGetSelectionOwner(display_, selection_) == source_)
        XSetSelectionOwner(display_, selection_, None, CurrentTime);
    XFlush(display_);
}

::Window XdndSender::awareWindowAt(int rootX, int rootY, long& version) const
{
    ::Window root = DefaultRootWindow(display_);
    ::Window from = root, child = 0;
    // Down the window tree to the deepest window under the point; the first aware one counts.
    for (int depth = 0; depth < 32; ++depth) {
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(display_, root, from, rootX, rootY, &cx, &cy, &child))
            return 0;
        if (from != root) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, left = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display_, from, aware_, 0, 1, False, XA_ATOM, &type, &format, &count, &left, &value) ==
                    Success &&
                value && type == XA_ATOM && format == 32 && count == 1) {
                version = *reinterpret_cast<long*>(value);
                XFree(value);
                return from;
            }
            if (value)
                XFree(value);
        }
        if (!child)
            return 0;
        from = child;
    }
    return 0;
}

void XdndSender::send(::Window to, Atom type, long l1, long l2, long l3, long l4)
{
    sendXdndMessage(display_, to, type, source_, l1, l2, l3, l4);
}

bool XdndSender::moveTo(int rootX, int rootY)
{
    long version = 0;
    ::Window under = awareWindowAt(rootX, rootY, version);
    if (under && isOwnWindow && isOwnWindow(under))
        under = 0;
    if (under != target_) {
        leave();
        target_ = under;
        targetVersion_ = version < kX11dndsourceVersion ? version : kX11dndsourceVersion;
        accepted_ = false;
        if (target_) {
            // Up to three types fit the message; the file list comes first when there is one.
            std::vector<long> types;
            if (!data_.uris.empty())
                types.push_back(static_cast<long>(uriList_));
            if (data_.hasText) {
                types.push_back(static_cast<long>(utf8_));
                types.push_back(static_cast<long>(plainUtf8_));
            }
            types.resize(3, 0);
            send(target_, enter_, targetVersion_ << 24, types[0], types[1], types[2]);
        }
    }
    if (!target_)
        return false;
    send(target_, position_, 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF), CurrentTime, static_cast<long>(actionCopy_));
    waitingStatus_ = true;
    return accepted_;
}

void XdndSender::leave()
{
    if (target_)
        send(target_, leave_, 0, 0, 0, 0);
    target_ = 0;
    accepted_ = false;
}

bool XdndSender::drop(int timeoutMs)
{
    if (!target_)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The answer to the last position decides: wait for it first.
    // Only the source window's events are taken; the others wait for the display's own loop.
    auto forSource = [](Display*, XEvent* ev, XPointer window) -> Bool {
        return ev->xany.window == *reinterpret_cast<::Window*>(window) ? True : False;
    };
    auto pumpUntil = [&](const std::function<bool()>& done) {
        while (!done() && std::chrono::steady_clock::now() < until) {
            XEvent ev;
            XEventsQueued(display_, QueuedAfterFlush);
            while (XCheckIfEvent(display_, &ev, forSource, reinterpret_cast<XPointer>(&source_)))
                handle(ev);
            if (done())
                break;
            pollfd p = {ConnectionNumber(display_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
    };
    pumpUntil([this] { return !waitingStatus_; });
    if (!accepted_) {
        leave();
        return false;
    }
    send(target_, drop_, 0, CurrentTime, 0, 0);
    pumpUntil([this] { return finished_; });
    target_ = 0;
    return finished_ && (targetVersion_ < 5 || finishedAccepted_);
}

void XdndSender::answerRequest(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property == None ? request.target : request.property;
    if (request.target == targets_) {
        std::vector<Atom> offered = {targets_};
        if (!data_.uris.empty())
            offered.push_back(uriList_);
        if (data_.hasText) {
            offered.push_back(utf8_);
            offered.push_back(plainUtf8_);
        }
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
        reply.property = property;
    } else if (request.target == uriList_ && !data_.uris.empty()) {
        XChangeProperty(display_, request.requestor, property, uriList_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriBody_.data()), static_cast<int>(uriBody_.size()));
        reply.property = property;
    } else if ((request.target == utf8_ || request.target == plainUtf8_) && data_.hasText) {
        XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data_.text.data()), static_cast<int>(data_.text.size()));
        reply.property = property;
    }
    XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
}

bool XdndSender::handle(const XEvent& event)
{
    if (event.xany.window != source_)
        return false;
    if (event.type == SelectionRequest && event.xselectionrequest.selection == selection_) {
        answerRequest(event.xselectionrequest);
        return true;
    }
    if (event.type != ClientMessage)
        return false;
    const XClientMessageEvent& m = event.xclient;
    if (static_cast<::Window>(m.data.l[0]) != target_ && m.message_type != finishedAtom_)
        return m.message_type == status_;
    if (m.message_type == status_) {
        waitingStatus_ = false;
        accepted_ = (m.data.l[1] & 1) != 0;
        return true;
    }
    if (m.message_type == finishedAtom_) {
        finished_ = true;
        finishedAccepted_ = (m.data.l[1] & 1) != 0;
        return true;
    }
    return false;
}

} // namespace platform
