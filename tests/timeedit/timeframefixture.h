// A test time editor built through the controller's frame: units whose event viewers show notes in
// a scroll view sharing the controller's scroll value, and a controller with a simple info line.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscrollvalue.h"
#include "frame/gui/core/uscrollview.h"
#include "timeedit/peditunitcontroller.h"
#include "timeviewfixture.h"

// A strip filled with one colour (the info line, lane controls).
class TestStrip : public UView {
public:
    TestStrip(const URect& rect, const char* name, const UColor& colour) : UView(rect, name), colour_(colour) {}
    bool draw(const URect& update) override
    {
        (void)update;
        UDrawPort port(this);
        port.setBrush(UBrush(colour_));
        port.fillRect(URect(0, 0, getWidth(), getHeight()));
        return true;
    }

private:
    UColor colour_;
};

// One lane of notes; its viewer is a scroll view around a note view.
class TestNoteUnit : public PEditUnitController {
public:
    TestNoteUnit(TestTimeEditor& notes, int32_t defaultHeight = 120) : notes_(notes), height_(defaultHeight) {}
    int32_t getDefaultHeight() override { return height_; }
    bool getRangeStart(TTime& out) override { return out = TTime(TTimeDomain::seconds(), 0.0), true; }
    bool getRangeEnd(TTime& out) override { return out = TTime(TTimeDomain::seconds(), 10.0), true; }
    UView* createEventViewer(const URect& rect, int32_t left, int32_t right) override
    {
        view = new TestNoteView(URect(0, 0, rect.getWidth(), 512), nullptr);
        view->addContext(notes_.context.get());
        auto* scroller = new UScrollView(URect(rect.left + left, rect.top, rect.left + right, rect.bottom),
                                         UScrollView::kVerticalBar, view, 0);
        if (auto* controller = fCast<PTimeEditController>(getController()))
            scroller->setHorizontalScrollValue(controller->getScrollValue());
        addView(view);
        setFrame(scroller);
        return scroller;
    }
    UView* createLaneControlView(const URect& rect) override
    {
        return new TestStrip(rect, "Lane Control", UColor(0x9000, 0x9800, 0xa800));
    }
    TestNoteView* view = nullptr; // the viewer's

private:
    TestTimeEditor& notes_;
    int32_t height_;
};

class TestFrameController : public PTimeEditController {
public:
    UView* createInfoView(const URect& rect) override
    {
        return new TestStrip(rect, "Info Line", UColor(0xe000, 0xe000, 0xc800));
    }
};

// Lets go of every unit's views before the frame goes.
inline void releaseFrame(PTimeEditController& controller, UView* frame)
{
    for (int32_t u = 0; u < controller.countUnits(); ++u) {
        GEditUnitController* unit = controller.getUnit(u);
        while (unit->countViews() > 0)
            unit->removeView(unit->getView(0));
        unit->setFrame(nullptr);
    }
    controller.setScrollView(nullptr);
    if (frame)
        frame->release();
}
