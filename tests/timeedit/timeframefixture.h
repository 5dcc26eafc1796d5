// A test time editor built through the controller's frame: units whose event viewers show notes in
// a scroll view sharing the controller's scroll value, and a controller with a simple info line.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/uscrollvalue.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditframeview.h"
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

// The notes of a test editor in an event viewer, drawn as in TestNoteView.
class TestEventViewer : public MEventViewer {
public:
    using MEventViewer::MEventViewer;
    bool getEventRect(MEvent* event, MContext* context, URect& out) override
    {
        int32_t x1 = 0;
        int32_t x2 = 0;
        timeToX(TTime(TTimeDomain::seconds(), context->getStartSeconds(event)), x1);
        timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), x2);
        const int32_t top = (127 - event->getVerticalValue()) * TestNoteView::kRow;
        out = URect(x1, top, x2 > x1 ? x2 : x1 + 1, top + TestNoteView::kRow);
        return true;
    }
    bool drawEvent(MEvent* event, MContext*, UDrawDevice& port, const URect& rect, const URect&, const URect&) override
    {
        port.setBrush(event->isSelected() ? UBrush(UColor(0x2000, 0x3000, 0x7000)) : UBrush(UColor(0x4000, 0x9000, 0xd000)));
        port.fillRect(rect);
        return true;
    }
};

// A unit as the real editors build theirs: a frame of its own with a header cell left of a
// scrolled event viewer (vertical bar and zoom slider), and the standard lane control strip.
class TestFramedUnit : public PEditUnitController {
public:
    static constexpr int32_t kHeader = 90;
    TestFramedUnit(TestTimeEditor& notes, int32_t options = kAreaVerticalBar | kAreaZoomSlider)
        : notes_(notes), options_(options)
    {
    }
    int32_t getHeaderSize() override { return kHeader; }
    int32_t getDefaultHeight() override { return 150; }
    bool getRangeStart(TTime& out) override { return out = TTime(TTimeDomain::seconds(), 0.0), true; }
    bool getRangeEnd(TTime& out) override { return out = TTime(TTimeDomain::seconds(), 10.0), true; }
    UView* createEventViewer(const URect& rect, int32_t left, int32_t right) override
    {
        auto* frame = new PTimeEditFrame(rect, this);
        header = new TestStrip(URect(0, 0, left, rect.getHeight()), "Header", UColor(0xd800, 0xd000, 0xb800));
        header->setAttachment(UView::kAttachLeft | UView::kAttachTop | UView::kAttachBottom);
        frame->addView(header);
        viewer = new TestEventViewer(URect(0, 0, right - left, 512), notes_.context.get(), nullptr);
        viewer->setScale(fAdopt(new UScale(1.0, 0.5, 4.0)).get()); // the zoom slider's
        buildEditArea(frame, viewer, URect(left, 0, right, rect.getHeight()), options_);
        return frame;
    }
    UView* header = nullptr;           // the frame's
    TestEventViewer* viewer = nullptr; // its scroll view's

private:
    TestTimeEditor& notes_;
    int32_t options_;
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
