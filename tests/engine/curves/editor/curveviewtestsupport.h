// Helpers of the curve view tests: curves made from point lists, a view tree painted into a
// bitmap, and a scripted mouse that the editor's press loop reads on every idle step.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/curves/msimpleinterpolators.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"

using CurvePoints = std::vector<std::pair<double, double>>;

inline MLinearInterpolator* makeLinear(double xMax, double yMax, const CurvePoints& points)
{
    auto* curve = new MLinearInterpolator;
    curve->setRanges(0, xMax, 0, yMax);
    for (auto [x, y] : points)
        curve->addPoint(MPoint(x, y));
    curve->recalculate();
    return curve;
}

inline CurvePoints pointsOf(const MInterpolator& curve)
{
    CurvePoints out;
    for (int32_t i = 0; i < curve.getPointCount(); ++i)
        out.emplace_back(curve.getPoint(i)->x, curve.getPoint(i)->y);
    return out;
}

inline uint32_t rgbOf(int standardIndex)
{
    const UColor c(standardIndex);
    return (c.getRed8() << 16) | (c.getGreen8() << 8) | c.getBlue8();
}

// A root view at the origin drawing into a bitmap, so local points of a child at (0, 0) are
// screen points too.
struct Canvas {
    Canvas(int32_t w, int32_t h) : bitmap(UPoint(w, h)), device(new UOffscreen(&bitmap)), root(new UView(URect(0, 0, w, h), "root"))
    {
        root->setDrawDevice(device);
    }
    ~Canvas()
    {
        root->setDrawDevice(nullptr);
        device->release();
        root->release();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    uint32_t pixel(int32_t x, int32_t y) const { return bitmap.getHandle()->getPixel(x, y); }

    mutable UBitmap bitmap;
    UOffscreen* device;
    UView* root;
};

// Each idle step of the controller takes the next mouse state; the last state stays.
struct ScriptedMouse : CmObject {
    UController& controller;
    std::deque<std::pair<UPoint, int32_t>> steps;
    explicit ScriptedMouse(UController& c) : controller(c) { controller.addIdleListener(this); }
    ~ScriptedMouse() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage) || steps.empty())
            return 0;
        controller.setMouseState(steps.front().first, steps.front().second);
        steps.pop_front();
        return 1;
    }
    // Presses at the first point, moves through the rest with the button held, then releases.
    void drag(UView* view, const std::vector<UPoint>& path)
    {
        for (size_t i = 1; i < path.size(); ++i)
            steps.emplace_back(path[i], 1);
        steps.emplace_back(path.back(), 0);
        controller.setMouseState(path.front(), 1);
        view->onMouseDown(path.front());
    }
};
