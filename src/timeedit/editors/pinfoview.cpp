// The info line: its frame, and which row or message it shows for a range selection or a
// selection of events, with the text colour telling one object from several.
#include "timeedit/editors/pinfoview.h"

#include <memory>

#include "collect/cmcontainer.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/peventinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(PInfoView, 0)
OX_REGISTER_CLASS(PSelectionInfoView, 0)

namespace {
UTranslatableString gNoObjectText("No Object Selected");
UTranslatableString gUnknownObjectText("Unknown Object Selected");
UTranslatableString gMultipleObjectsText("Multiple Objects Selected");

// The light yellow of the fields while several objects are shown.
const UColor kSeveralObjectsColour(0xffff, 0xffff, 0xa0a0);

CmObject* firstObjectOf(const GSelection* selection)
{
    if (!selection)
        return nullptr;
    std::unique_ptr<CmIterator> it(selection->createIterator());
    if (!it)
        return nullptr;
    it->first();
    return it->isDone() ? nullptr : it->current();
}

// Defers the window's drawing while the row is rebuilt; paints it afterwards unless it was
// deferred already.
class DeferredDrawing {
public:
    explicit DeferredDrawing(UView* view) : window_(fCast<UWindow>(view->getWindow()))
    {
        if (!window_)
            return;
        wasDeferred_ = window_->isDrawingDeferred();
        window_->setDeferDrawing(true);
    }
    ~DeferredDrawing()
    {
        if (!window_)
            return;
        window_->setDeferDrawing(wasDeferred_);
        if (!wasDeferred_)
            window_->paint(false);
    }
    DeferredDrawing(const DeferredDrawing&) = delete;
    DeferredDrawing& operator=(const DeferredDrawing&) = delete;

private:
    UWindow* window_;
    bool wasDeferred_ = false;
};
} // namespace

PInfoView::PInfoView(const URect& rect) : UFrame(rect, 0, nullptr) { updateClientRect(); }

bool PInfoView::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    getScheme()->drawFrame(port, URect(0, 0, getSize().getWidth() + 1, getSize().getHeight()), 0, nullptr);
    return true;
}

void PInfoView::updateClientRect()
{
    setClientRect(URect(2, 2, getSize().getWidth() - 1, getSize().getHeight() - 2));
}

bool PInfoView::setDisplayDomain(const TTimeDomain& domain)
{
    domain_ = domain;
    return true;
}

bool PInfoView::setRangeSelection(PRangeSelection* range, const TTime&, bool force)
{
    if (range == range_ && !force)
        return true;
    range_ = range;
    selection_ = nullptr;
    owner_ = nullptr;
    return false;
}

bool PInfoView::setSelection(GSelection* selection, MEditContextOwner* owner)
{
    selection_ = selection;
    owner_ = owner;
    range_ = nullptr;
    return false;
}

void PSelectionInfoView::update(CmObject* sender, int32_t code)
{
    if (UView* child = getShownView())
        child->update(sender, code);
}

bool PSelectionInfoView::draw(const URect& update)
{
    {
        UDrawPort port(this);
        port.setClipRect(update);
        port.setBrush(getScheme()->getBrush(34));
        port.fillRect(update);
    }
    return UView::draw(update);
}

bool PSelectionInfoView::setDisplayDomain(const TTimeDomain& domain)
{
    PInfoView::setDisplayDomain(domain);
    if (auto* info = fCast<PEventInfoView>(getShownView()))
        info->setTimeDomain(domain);
    return true;
}

void PSelectionInfoView::removeShownView()
{
    if (UView* child = getShownView()) {
        removeView(child);
        child->release();
    }
}

bool PSelectionInfoView::setRangeSelection(PRangeSelection* range, const TTime& origin, bool force)
{
    if (PInfoView::setRangeSelection(range, origin, force))
        return true;
    // The event row is gone: the next selection is built afresh even when it starts with the
    // object shown before the range.
    firstObject_ = nullptr;
    removeShownView();
    if (range) {
        const double value = origin.getValueIn(range->getDomain());
        UView* row = range->createInfoView(URect(0, 0, getWidth(), getHeight()), value);
        if (row) {
            row->setAttachment(0xf00);
            addView(row);
        }
    } else {
        showMessage(gNoObjectText.getText());
    }
    return true;
}

bool PSelectionInfoView::setSelection(GSelection* selection, MEditContextOwner* owner)
{
    auto* info = fCast<PEventInfoView>(getShownView());
    if (!range_ && selection && firstObject_ && firstObjectOf(selection) == firstObject_) {
        const int32_t count = selection->getCount();
        const bool sameKind = (shownCount_ != 1 || count <= 1) && (shownCount_ < 2 || count != 1);
        bool sameContext = true;
        if (shownCount_ == 1 && info) {
            auto* event = fCast<MEvent>(firstObject_);
            sameContext = owner && event && info->getControllerContext() == owner->findContextFor(event);
        }
        if (sameKind && sameContext) {
            selection_ = selection;
            owner_ = owner;
            updateTextColor(selection, true);
            return true;
        }
    }
    if (!range_ && shownCount_ == 0 && selection && selection->getCount() == 0)
        return true;

    PInfoView::setSelection(selection, owner);
    firstObject_ = firstObjectOf(selection);
    {
        DeferredDrawing deferred(this);
        removeShownView();
        if (!selection || selection->getCount() == 0) {
            showMessage(gNoObjectText.getText());
        } else {
            auto* row = new PEventInfoView(URect(0, 0, getWidth(), getHeight()), selection, owner);
            if (row->hasNoController()) {
                row->release();
                showMessage(selection->getCount() == 1 ? gUnknownObjectText.getText() : gMultipleObjectsText.getText());
            } else {
                row->setTimeDomain(domain_);
                row->setAttachment(0xf00);
                addView(row);
            }
        }
        updateTextColor(selection, false);
    }
    return true;
}

void PSelectionInfoView::showMessage(const char* text)
{
    UScheme* scheme = getScheme();
    auto* label = new ULabel(URect(scheme->getMetric(0), 0, getWidth(), getHeight()), text, ULabel::kAlignLeft, 0);
    UFont font = scheme->getFont(5);
    font.setColor(scheme->getColor(10));
    label->setFont(font);
    label->setAttachment(0xf00);
    addView(label);
}

void PSelectionInfoView::updateTextColor(GSelection* selection, bool invalidate)
{
    if (!selection) {
        shownCount_ = 0;
        return;
    }
    const int32_t count = selection->getCount();
    if (count == shownCount_)
        return;
    shownCount_ = count;
    UView* child = getShownView();
    if (!child || count < 1)
        return;
    const UColor colour = count == 1 ? getScheme()->getColor(10) : kSeveralObjectsColour;
    for (UView* field = child->getFirstView(); field; field = child->getNextView(field)) {
        if (auto* display = fCast<UTextDisplay>(field)) {
            UFont font = display->getOwnFont();
            font.setColor(colour);
            display->setFont(font);
        }
    }
    if (invalidate)
        child->invalidate();
}
