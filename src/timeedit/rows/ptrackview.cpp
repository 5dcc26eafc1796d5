// A track's row in the event area: its entry, separators, event and selection rectangles, and the
// parent's range rectangle cut to the row.
#include "timeedit/rows/ptrackview.h"

#include <algorithm>

#include "collect/cmcontainer.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PTrackView, 0)

namespace {
bool gSeparators = false;
// Scheme colours of the separator lines.
constexpr int kTopLineColor = 7;
constexpr int kBottomLineColor = 1;
} // namespace

PTrackView::PTrackView(MTrackEvent* track, MContext* context)
    : MTimeView(URect(2000, 25), context, track ? track->getNode() : nullptr), track_(track)
{
    setViewerFlag(kSelectionShown, true);
}

PTrackView::PTrackView(const PTrackView& other) : MTimeView(other), track_(other.track_) {}

PTrackView::~PTrackView()
{
    if (entry_)
        entry_->removeView(this);
}

void PTrackView::setTrackEntry(PTrackListEntry* entry) { entry_ = FRef<PTrackListEntry>::retain(entry); }

void PTrackView::setSeparatorsEnabled(bool on) { gSeparators = on; }
bool PTrackView::areSeparatorsEnabled() { return gSeparators; }

MTimeView* PTrackView::parentTimeView() const { return fCast<MTimeView>(getParent()); }

GSelection* PTrackView::getSelection()
{
    MTimeView* parent = parentTimeView();
    return parent ? parent->getSelection() : nullptr;
}

double PTrackView::getVerticalZoom() const
{
    MTimeView* parent = parentTimeView();
    return parent ? parent->getVerticalZoom() : MTimeView::getVerticalZoom();
}

bool PTrackView::drawEventBackground(UDrawDevice& port, const URect& update)
{
    if (!gSeparators)
        return true;
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    port.setPen(scheme->getPen(kTopLineColor));
    port.moveTo(UPoint(update.left, 0));
    port.lineTo(UPoint(update.right, 0));
    port.setPen(scheme->getPen(kBottomLineColor));
    port.moveTo(UPoint(update.left, getHeight() - 1));
    port.lineTo(UPoint(update.right, getHeight() - 1));
    return true;
}

bool PTrackView::getEventRect(MEvent* event, MContext* context, URect& out)
{
    if (!event || !context)
        return false;
    int32_t left = 0, right = 0;
    timeToX(TTime(TTimeDomain::seconds(), context->getStartSeconds(event)), left);
    timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), right);
    out = URect(left, 2, right, getHeight() - 2);
    return true;
}

bool PTrackView::getSelectionRect(GSelection* selection, URect& out)
{
    int32_t smallest = 0, largest = 0;
    bool any = false;
    if (selection) {
        forEachEvent([&](MEvent* event, MContext* context) {
            if (!selection->contains(event))
                return true;
            int32_t left = 0, right = 0;
            timeToX(TTime(TTimeDomain::seconds(), context->getStartSeconds(event)), left);
            timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), right);
            smallest = any ? std::min(smallest, left) : left;
            largest = any ? std::max(largest, right) : right;
            any = true;
            return true;
        });
    }
    if (!any || smallest >= largest) {
        out = URect();
        return false;
    }
    out = URect(smallest, 0, largest, getHeight());
    return true;
}

bool PTrackView::getRangeRect(URect& out)
{
    auto* parent = fCast<PTimeView>(getParent());
    if (!parent || !parent->getRangeRect(out))
        return false;
    if (auto* range = fCast<PRangeSelection>(parent->getSelection()); range && parent->getScale()) {
        int32_t row = 0;
        parent->getScale()->getItemAt(getSize().top + 2, row);
        int32_t first = 0, last = 0;
        range->getRows(first, last);
        if (row < first || row > last)
            return false;
    }
    out.offset(-getSize().left, -out.top);
    out.bottom = out.top + getHeight();
    return true;
}

MContext* PTrackView::findContextFor(MEvent* event)
{
    MContext* own = getContext();
    if (event && own && event->getParentNode() == own->getNode())
        return own;
    if (MTimeView* parent = parentTimeView())
        if (MContext* found = parent->findContextFor(event))
            return found;
    return own;
}
