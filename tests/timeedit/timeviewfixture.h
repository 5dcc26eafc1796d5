// A test time editor: notes (start, length, pitch) in a list node seen through one context, a note
// view that draws them as bars, a time edit controller with one unit, all inside a scroll view.
#pragma once

#include <cstdint>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/ucolor.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"

// A note in seconds with a pitch as its vertical value.
class TestNote : public MEvent {
public:
    TestNote(double start, double length, int32_t pitch) : start_(start), length_(length), pitch_(pitch) {}
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    int32_t getVerticalValue() const override { return pitch_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }

private:
    double start_, length_;
    int32_t pitch_;
    MDataNode* parent_ = nullptr;
};

// Rows of 4 pixels, pitch 0 at the bottom of 128 rows; selected notes drawn darker.
class TestNoteView : public MTimeView {
public:
    static constexpr int32_t kRow = 4;
    using MTimeView::MTimeView;

    bool getEventRect(MEvent* event, MContext* context, URect& out) override
    {
        int32_t x1 = 0;
        int32_t x2 = 0;
        timeToX(TTime(TTimeDomain::seconds(), context->getStartSeconds(event)), x1);
        timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), x2);
        const int32_t top = (127 - event->getVerticalValue()) * kRow;
        out = URect(x1, top, x2 > x1 ? x2 : x1 + 1, top + kRow);
        return true;
    }
    bool drawEvent(MEvent* event, MContext*, UDrawDevice& port, const URect& rect, const URect&, const URect&) override
    {
        port.setBrush(event->isSelected() ? UBrush(UColor(0x6000, 0x1000, 0x1000)) : UBrush(UColor(0xd000, 0x5000, 0x3000)));
        port.fillRect(rect);
        ++drawn;
        return true;
    }
    int64_t drawn = 0;
};

class TestTimeController : public PTimeEditController {};

// The editor: `width` pixels of view in a scroll view with a horizontal bar, 10 s of range.
struct TestTimeEditor {
    explicit TestTimeEditor(int32_t width = 400, int32_t height = 512)
    {
        controller = fAdopt(new TestTimeController);
        root = fAdopt(new MRoot);
        node = fAdopt(new MListNode("Notes"));
        context = fAdopt(new MContext(root.get(), node.get()));
        view = new TestNoteView(URect(0, 0, width, height), nullptr);
        view->addContext(context.get());
        scroller = new UScrollView(URect(0, 0, width, height + 16), UScrollView::kHorizontalBar, view, 0);
        keepScroller = FRef<UScrollView>::retain(scroller);
        unit = new GEditUnitController;
        controller->addUnit(unit);
        unit->addView(view);
        controller->setScrollView(scroller);
        PTimeScale* scale = controller->getTimeScale();
        scale->setDisplayKind(TTimeDomain::kSeconds);
        scale->setStart(TTime(TTimeDomain::seconds(), 0.0));
        scale->setEnd(TTime(TTimeDomain::seconds(), 10.0));
        scale->setZoom(0.01);
        controller->updateUnits(false);
    }
    ~TestTimeEditor()
    {
        unit->removeView(view);
        controller->setScrollView(nullptr);
        if (!scrollerGiven)
            scroller->release(); // the view goes with its scroll view
    }
    TestNote* addNote(double start, double length, int32_t pitch)
    {
        auto* note = new TestNote(start, length, pitch);
        node->insertEvent(note);
        return note;
    }

    FRef<TestTimeController> controller;
    FRef<MRoot> root;
    FRef<MListNode> node;
    FRef<MContext> context;
    TestNoteView* view;       // the scroll view's
    UScrollView* scroller;    // the creator's reference, unless given to a window
    bool scrollerGiven = false;
    FRef<UScrollView> keepScroller; // until the unit has let go of the view
    GEditUnitController* unit; // the controller's
};
