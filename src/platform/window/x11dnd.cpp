// The X drag-and-drop receiver: the enter, position, leave and drop messages of a source, the
// selection request for the dropped data, the finished answer; and the uri-list reader.
#include "platform/window/x11dnd.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace platform {

namespace {
constexpr long kVersion = 5;
}

std::vector<std::string> parseUriList(const char* data, size_t size)
{
    std::vector<std::string> uris;
    size_t start = 0;
    while (start < size && uris.size() < kMaxUris) {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        size_t stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        const size_t length = stop - start;
        if (length > 0 && data[start] != '#' && length <= kMaxUriLength) {
            std::string line(data + start, length);
            if (line.find('\0') == std::string::npos)
                uris.push_back(std::move(line));
        }
        start = end + 1;
    }
    return uris;
}

XdndReceiver::XdndReceiver(Display* display, ::Window window) : display_(display), window_(window)
{
    aware_ = XInternAtom(display_, "XdndAware", False);
    enter_ = XInternAtom(display_, "XdndEnter", False);
    position_ = XInternAtom(display_, "XdndPosition", False);
    status_ = XInternAtom(display_, "XdndStatus", False);
    leave_ = XInternAtom(display_, "XdndLeave", False);
    drop_ = XInternAtom(display_, "XdndDrop", False);
    finished_ = XInternAtom(display_, "XdndFinished", False);
    selection_ = XInternAtom(display_, "XdndSelection", False);
    typeList_ = XInternAtom(display_, "XdndTypeList", False);
    actionCopy_ = XInternAtom(display_, "XdndActionCopy", False);
    uriList_ = XInternAtom(display_, "text/uri-list", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    plainUtf8_ = XInternAtom(display_, "text/plain;charset=utf-8", False);
    plain_ = XInternAtom(display_, "text/plain", False);
    property_ = XInternAtom(display_, "OXBEAM_DROP", False);
    const long version = kVersion;
    XChangeProperty(display_, window_, aware_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

void XdndReceiver::reset()
{
    source_ = 0;
    offered_.clear();
    requested_ = 0;
    accepted_ = false;
}

void sendXdndMessage(Display* display, ::Window to, Atom type, ::Window from, long l1, long l2, long l3, long l4)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.display = display;
    message.xclient.window = to;
    message.xclient.message_type = type;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(from);
    message.xclient.data.l[1] = l1;
    message.xclient.data.l[2] = l2;
    message.xclient.data.l[3] = l3;
    message.xclient.data.l[4] = l4;
    XSendEvent(display, to, False, NoEventMask, &message);
    XFlush(display);
}

void XdndReceiver::sendToSource(Atom type, long l1, long l2, long l3, long l4)
{
    sendXdndMessage(display_, source_, type, window_, l1, l2, l3, l4);
}

Atom XdndReceiver::chooseTarget() const
{
    for (Atom wanted : {uriList_, utf8_, plainUtf8_, plain_})
        if (std::find(offered_.begin(), offered_.end(), wanted) != offered_.end())
            return wanted;
    return None;
}

bool XdndReceiver::handle(const XEvent& event)
{
    if (event.type == SelectionNotify && event.xselection.requestor == window_ &&
        event.xselection.selection == selection_) {
        receiveData();
        return true;
    }
    if (event.type != ClientMessage || event.xclient.window != window_ || event.xclient.format != 32)
        return false;
    const XClientMessageEvent& m = event.xclient;
    const auto from = static_cast<::Window>(m.data.l[0]);
    if (m.message_type == enter_) {
        reset();
        source_ = from;
        if (m.data.l[1] & 1) {
            // More than three types: the source lists them in a property of its window.
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* list = nullptr;
            if (XGetWindowProperty(display_, source_, typeList_, 0, 256, False, XA_ATOM, &type, &format, &count, &after,
                                   &list) == Success &&
                list) {
                if (type == XA_ATOM && format == 32)
                    for (unsigned long i = 0; i < count; ++i)
                        offered_.push_back(reinterpret_cast<Atom*>(list)[i]);
                XFree(list);
            }
        } else {
            for (int i = 2; i < 5; ++i)
                if (m.data.l[i])
                    offered_.push_back(static_cast<Atom>(m.data.l[i]));
        }
        return true;
    }
    if (from != source_ || source_ == 0)
        return m.message_type == position_ || m.message_type == leave_ || m.message_type == drop_;
    if (m.message_type == position_) {
        x_ = static_cast<int>((m.data.l[2] >> 16) & 0xFFFF);
        y_ = static_cast<int>(m.data.l[2] & 0xFFFF);
        accepted_ = chooseTarget() != None && (!acceptsAt || acceptsAt(x_, y_));
        // Bit 1: keep sending positions, the answer may change as the pointer moves.
        sendToSource(status_, (accepted_ ? 1 : 0) | 2, 0, 0, accepted_ ? static_cast<long>(actionCopy_) : 0);
        return true;
    }
    if (m.message_type == leave_) {
        reset();
        if (left)
            left();
        return true;
    }
    if (m.message_type == drop_) {
        requested_ = accepted_ ? chooseTarget() : None;
        if (requested_ == None) {
            sendToSource(finished_, 0, 0, 0, 0);
            reset();
            return true;
        }
        XConvertSelection(display_, selection_, requested_, property_, window_, static_cast<Time>(m.data.l[2]));
        XFlush(display_);
        return true;
    }
    return false;
}

void XdndReceiver::receiveData()
{
    DropData data;
    bool got = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    // Bounded: a source cannot make the program read more than kMaxDropBytes.
    if (source_ && XGetWindowProperty(display_, window_, property_, 0, kMaxDropBytes / 4, True, AnyPropertyType,
                                      &type, &format, &count, &after, &bytes) == Success &&
        bytes) {
        if (format == 8) {
            const auto* text = reinterpret_cast<const char*>(bytes);
            if (requested_ == uriList_)
                data.uris = parseUriList(text, count);
            else {
                data.text.assign(text, count);
                data.hasText = true;
            }
            got = after == 0; // a cut body is no drop
        }
        XFree(bytes);
    }
    sendToSource(finished_, got ? 1 : 0, got ? static_cast<long>(actionCopy_) : 0, 0, 0);
    if (got && dropped)
        dropped(data, x_, y_);
    reset();
}

} // namespace platform
