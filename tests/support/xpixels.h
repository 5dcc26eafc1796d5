// Pixel checks of the X11 smoke tests: a picture that is only written proves nothing, so each test
// also looks at what a view put on the server (its colours, the control's face colour at a point).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/windowsystem.h"

namespace xtest {

// How many different colours the area of the picture holds (1 for a plain fill).
inline int32_t countColours(const platform::DrawSurface& picture, const platform::PixelRect& area)
{
    std::set<uint32_t> colours;
    const platform::PixelRect inside = area.intersected(picture.getBounds());
    for (int32_t y = inside.top; y < inside.bottom; ++y)
        for (int32_t x = inside.left; x < inside.right; ++x)
            colours.insert(picture.getPixel(x, y) & 0xFFFFFF);
    return static_cast<int32_t>(colours.size());
}

// Whether every pixel of the area has one colour: nothing was drawn there.
inline bool isPlain(const platform::DrawSurface& picture, const platform::PixelRect& area)
{
    const platform::PixelRect inside = area.intersected(picture.getBounds());
    if (inside.isEmpty())
        return true;
    const uint32_t first = picture.getPixel(inside.left, inside.top) & 0xFFFFFF;
    for (int32_t y = inside.top; y < inside.bottom; ++y)
        for (int32_t x = inside.left; x < inside.right; ++x)
            if ((picture.getPixel(x, y) & 0xFFFFFF) != first)
                return false;
    return true;
}

// How many pixels of the area have the colour (0xRRGGBB), each channel within the tolerance (text
// drawn smoothly seldom hits its colour exactly).
inline int32_t countPixels(const platform::DrawSurface& picture, const platform::PixelRect& area, uint32_t rgb,
                           int32_t tolerance = 0)
{
    const auto near = [tolerance](uint32_t a, uint32_t b) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t d = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance)
                return false;
        }
        return true;
    };
    int32_t count = 0;
    const platform::PixelRect inside = area.intersected(picture.getBounds());
    for (int32_t y = inside.top; y < inside.bottom; ++y)
        for (int32_t x = inside.left; x < inside.right; ++x)
            count += near(picture.getPixel(x, y), rgb);
    return count;
}

// What the view's window shows on the server, with the visible part of the view's client area in
// its pixels (empty when nothing of it is visible).
struct ViewPicture {
    std::unique_ptr<platform::DrawSurface> picture;
    platform::PixelRect area;
};

inline ViewPicture readView(platform::WindowSystem& system, UView& view)
{
    ViewPicture result;
    auto* window = dynamic_cast<UWindow*>(view.getWindow());
    if (!window)
        return result;
    system.presentAll();
    result.picture = system.readPixels(window->getLayerWindow());
    URect visible; // the part its ancestors leave visible, in its own coordinates
    if (!view.getVisibleRect(visible))
        return result;
    // Window coordinates count from the window's client area; its layer window also holds the
    // caption and frame before it.
    UPoint origin(visible.left, visible.top);
    view.localToWindow(origin);
    origin.x += window->getClientRect().left;
    origin.y += window->getClientRect().top;
    result.area = {origin.x, origin.y, origin.x + visible.getWidth(), origin.y + visible.getHeight()};
    return result;
}

// Passes when the view drew something of its own: its area on the server holds at least that many
// colours. A view that paints nothing leaves its parent's plain background there.
inline ::testing::AssertionResult showsDrawing(platform::WindowSystem& system, UView& view, int32_t minimumColours = 2)
{
    const ViewPicture shown = readView(system, view);
    if (!shown.picture)
        return ::testing::AssertionFailure() << "the view's window could not be read";
    if (shown.area.isEmpty())
        return ::testing::AssertionFailure() << "the view has no area";
    const int32_t colours = countColours(*shown.picture, shown.area);
    if (colours < minimumColours)
        return ::testing::AssertionFailure() << "the view's area shows " << colours << " colour(s), expected at least "
                                             << minimumColours;
    return ::testing::AssertionSuccess();
}

// Passes when at least that many pixels of the view's area have the colour (a control's face, its
// text's colour with a tolerance).
inline ::testing::AssertionResult showsColour(platform::WindowSystem& system, UView& view, uint32_t rgb, int32_t minimum,
                                              int32_t tolerance = 0)
{
    const ViewPicture shown = readView(system, view);
    if (!shown.picture)
        return ::testing::AssertionFailure() << "the view's window could not be read";
    const int32_t found = countPixels(*shown.picture, shown.area, rgb, tolerance);
    if (found < minimum)
        return ::testing::AssertionFailure() << found << " pixel(s) of colour " << std::hex << rgb << std::dec
                                             << " in the view's area, expected at least " << minimum;
    return ::testing::AssertionSuccess();
}

// Whether the area shows nothing of its own: one colour, the same as most of the ring of pixels
// around it. A view that paints nothing leaves its parent's background there; one filled with a
// colour of its own (a colour swatch) stands out.
inline bool blendsIn(const platform::DrawSurface& picture, const platform::PixelRect& area)
{
    if (!isPlain(picture, area))
        return false;
    const uint32_t inside = picture.getPixel(area.left, area.top) & 0xFFFFFF;
    const platform::PixelRect bounds = picture.getBounds();
    int32_t ring = 0, same = 0;
    const auto look = [&](int32_t x, int32_t y) {
        if (x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom)
            return;
        ++ring;
        same += (picture.getPixel(x, y) & 0xFFFFFF) == inside;
    };
    for (int32_t x = area.left - 1; x <= area.right; ++x) {
        look(x, area.top - 1);
        look(x, area.bottom);
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        look(area.left - 1, y);
        look(area.right, y);
    }
    return ring == 0 || same * 2 > ring;
}

// Passes when each of the visible views (of 6 x 6 pixels or more) drew something of its own: more
// than its parent's plain background (see blendsIn). Names the views that did not.
inline ::testing::AssertionResult viewsDrawn(platform::WindowSystem& system, const std::vector<UView*>& views)
{
    if (views.empty())
        return ::testing::AssertionFailure() << "no view to look at";
    std::string blank;
    for (UView* view : views) {
        const ViewPicture shown = readView(system, *view);
        if (!shown.picture)
            return ::testing::AssertionFailure() << "a view's window could not be read";
        const platform::PixelRect& a = shown.area;
        if (a.right - a.left < 6 || a.bottom - a.top < 6)
            continue;
        if (blendsIn(*shown.picture, a))
            blank += std::string(blank.empty() ? "" : ", ") + "'" + view->getName() + "' at " +
                     std::to_string(a.left) + "," + std::to_string(a.top);
    }
    if (!blank.empty())
        return ::testing::AssertionFailure() << "views that drew nothing: " << blank;
    return ::testing::AssertionSuccess();
}

// Every visible control anywhere below the view drew something.
inline ::testing::AssertionResult controlsDrawn(platform::WindowSystem& system, UView& root)
{
    std::vector<UView*> controls;
    root.findView(
        [](UView* view, void* data) {
            if (fCast<UControl>(view) && view->isVisible())
                static_cast<std::vector<UView*>*>(data)->push_back(view);
            return false;
        },
        &controls);
    return viewsDrawn(system, controls);
}

// Every visible view directly inside the view (a window's rulers, lists and panes) drew something.
inline ::testing::AssertionResult childrenDrawn(platform::WindowSystem& system, UView& root)
{
    std::vector<UView*> children;
    root.findChild(
        [](UView* view, void* data) {
            if (view->isVisible())
                static_cast<std::vector<UView*>*>(data)->push_back(view);
            return false;
        },
        &children);
    return viewsDrawn(system, children);
}

} // namespace xtest
