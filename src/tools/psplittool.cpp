// The split tool: the split action for the clicked event (and the selected ones across the click),
// and the inverted line with its time label that shows where a click would cut.
#include "tools/psplittool.h"

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(PSplitTool, 0)

namespace {

UTranslatableString kSplit("Split");

constexpr const char* kSplitToolModifierGroup = "Split Tool";
constexpr const char* kSplitRepeated = "Split repeated";
constexpr int32_t kCursorScissor = 13;
constexpr int32_t kLabelOffsetX = 15;
constexpr int32_t kLabelOffsetY = 2;
constexpr int32_t kLabelPadding = 5;

FInitializer gSplitToolStartup(&PSplitTool::registerModifiers, "PSplitTool");

// The smallest rectangle holding both; an empty one adds nothing.
URect unionOf(const URect& a, const URect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return URect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// Direct drawing lands in the window's pixels; the layer shows them once they are presented.
void splitToolPresent(GViewer* viewer)
{
    if (auto* window = fCast<UWindow>(viewer->getWindow()))
        window->presentToLayer();
}

bool splitRepeatedHeld()
{
    UController* controller = UController::get();
    const int32_t held = controller ? controller->getModifiers() : 0;
    GEditModifiers* group = GEditModifierPool::getGlobal().findModifiers(kSplitToolModifierGroup);
    return held != 0 && group && group->getModifier(kSplitRepeated) == held;
}

} // namespace

bool PSplitTool::registerModifiers()
{
    GEditModifierPool& pool = GEditModifierPool::getGlobal();
    if (!pool.findModifiers(kSplitToolModifierGroup)) {
        auto* group = new GEditModifiers(kSplitToolModifierGroup);
        group->setModifier(kSplitRepeated, 2); // Alt
        pool.addModifiers(group);
    }
    return true;
}

GManipulator* PSplitTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    mouseMoved(where, false);
    if (!viewer)
        return nullptr;
    CmLinkedList objects;
    (void)viewer->findObjectsInRect(URect(where.x, where.y, where.x, where.y), objects);
    GSelection* selection = viewer->getSelection();
    if (objects.getCount() > 0) {
        bool clickedSelected = false;
        for (int32_t i = 0; selection && i < objects.getCount(); ++i)
            clickedSelected = clickedSelected || selection->contains(objects.at(i));
        if (clickedSelected) {
            // The selected events across the click are cut with the clicked one.
            for (int32_t i = 0; i < selection->getCount(); ++i) {
                CmObject* object = selection->at(i);
                URect rect;
                if (viewer->getObjectRect(object, rect) && rect.left < where.x && where.x < rect.right &&
                    !objects.contains(object))
                    objects.add(object);
            }
        }
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Split"));
        action->setObject("Objects", &objects, false);
        action->setObject("Point", new UPoint(where), true);
        if (objects.getCount() == 1 && splitRepeatedHeld())
            action->setInt("Equal Parts", 1);
        FMessage message(kActionExecute);
        message.setObject("Action", action.get(), false);
        viewer->handleMessage(message);
        (void)action->removeAttribute("Objects"); // the list lives on this frame only
        return new GNullManipulator(true);
    }
    if (!selection)
        return nullptr;
    UController* controller = UController::get();
    const bool keep = controller && (controller->getModifiers() & 1);
    if (!keep) {
        if (auto* view = fCast<PTimeView>(viewer))
            (void)view->hideSelection(selection);
        selection->removeAll();
    }
    return new GSelectManipulator(viewer, where, selection);
}

void PSplitTool::setViewer(GViewer* viewer)
{
    if (!viewer)
        mouseMoved(UPoint(0, 0), false);
    GTool::setViewer(viewer);
}

void PSplitTool::mouseMoved(const UPoint& where, bool inside)
{
    GViewer* viewer = getViewer();
    if (!viewer)
        return;
    const URect old = unionOf(line_, label_);
    if (!inside) {
        if (!old.isEmpty()) {
            (void)viewer->redraw(old);
            splitToolPresent(viewer);
        }
        line_ = URect();
        label_ = URect();
        return;
    }
    if (CmObject* object = viewer->findObjectAt(where)) {
        URect rect;
        UPoint snapped(where);
        if (viewer->getObjectRect(object, rect)) {
            if (auto* view = fCast<PTimeView>(viewer))
                (void)view->snapPoint(snapped, nullptr);
            if (rect.left < snapped.x && snapped.x < rect.right)
                line_ = URect(snapped.x, rect.top, snapped.x + 1, rect.bottom);
        }
    } else {
        line_ = URect();
    }

    auto* view = fCast<MTimeView>(viewer);
    if (!view || !view->getTimeScale()) {
        if (!line_.isEmpty()) {
            if (!old.isEmpty())
                (void)viewer->redraw(old);
            {
                UDrawPort port(viewer);
                port.invertRect(line_);
            }
            splitToolPresent(viewer);
        }
        return;
    }
    const UPoint anchor(where.x + kLabelOffsetX, where.y + kLabelOffsetY);
    TTime time(view->getTimeScale()->getDisplayDomain(), 0.0);
    (void)view->getTimeScale()->xToTime(where.x, time);
    (void)view->snapTime(time, where.y, nullptr, PTimeScale::kSnapNearest);
    TTimeValue value(time);
    CmCString text;
    value.getShortText(text);
    UScheme* scheme = viewer->getScheme();
    UFont font = scheme ? scheme->getFont(5) : UFont();
    font.setMode(0);
    font.setColor(UColor(0));
    if (!old.isEmpty())
        (void)viewer->redraw(old);
    drawLabel(viewer, text.getText(), anchor, font);
    splitToolPresent(viewer);
}

void PSplitTool::drawLabel(GViewer* viewer, const char* text, const UPoint& anchor, const UFont& font)
{
    UDrawPort port(viewer);
    port.setFont(font);
    URect bounds;
    port.getTextBounds(text, bounds);
    label_ = URect(0, 0, bounds.getWidth() + 2 * kLabelPadding, bounds.getHeight());
    label_.offset(anchor.x, anchor.y + bounds.getHeight());
    port.setBrush(1);
    port.fillRect(label_);
    port.setPen(UPen(0));
    port.frameRect(label_);
    port.drawText(text, label_, 0, 0);
    if (!line_.isEmpty())
        port.invertRect(line_);
}

UCursor* PSplitTool::getCursor(const UPoint&) { return UCursor::get(kCursorScissor); }

UBitmap* PSplitTool::getIcon() { return gToolBitmap("bmSplitTool"); }

const char* PSplitTool::getTitle() { return kSplit.getText(); }
