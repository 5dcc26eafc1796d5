// Small views for the view-tree tests: a window stand-in at the root that records what reaches it,
// and a view with a border that logs its calls.
#pragma once

#include <string>
#include <vector>

#include "frame/gui/core/uview.h"

// The root of a test tree: it answers for the window and records the areas invalidated in it.
struct TestWindow : UView {
    std::vector<URect> invalidated;
    bool deferred = false;

    explicit TestWindow(const URect& frame) : UView(frame, "window") {}
    UView* getWindow() override { return this; }
    bool isVisible() const override { return (getFlags() & kVisible) != 0; }
    bool isAttached() const override { return true; }
    bool isDrawingDeferred() const override { return deferred; }
    bool localToWindowOffset(UPoint&) const override { return true; }
    bool invalidate(const URect& rect) override
    {
        invalidated.push_back(rect);
        return true;
    }
    using UView::invalidate;
};

// A view with a border of `border` pixels on every side, which logs draws and presses.
struct LogView : UView {
    std::vector<std::string>* log;
    int32_t border;
    bool handles = true;

    LogView(std::vector<std::string>* into, const URect& frame, const char* name, int32_t border = 0)
        : UView(frame, name), log(into), border(border)
    {
        updateClientRect();
    }
    void updateClientRect() override
    {
        UView::updateClientRect();
        URect inner(getClientRect());
        inner.inset(border);
        setClientRect(inner);
    }
    bool draw(const URect& update) override
    {
        log->push_back(std::string("draw ") + getName() + " " + text(update));
        return UView::draw(update);
    }
    bool onMouseDown(const UPoint& where) override
    {
        log->push_back(std::string("down ") + getName() + " " + std::to_string(where.x) + "," + std::to_string(where.y));
        return handles;
    }
    bool onFrameMouseDown(const UPoint& where) override
    {
        log->push_back(std::string("frame ") + getName() + " " + std::to_string(where.x) + "," + std::to_string(where.y));
        return true;
    }
    static std::string text(const URect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
};
