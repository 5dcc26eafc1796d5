// The event info row: its controller found by component, its fields laid out left to right with
// a label above each, time fields following the display domain, and the root's changes passed on.
#include "timeedit/editors/peventinfoview.h"

#include <algorithm>
#include <memory>

#include "collect/cmcontainer.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/meventcontroller.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "transport/ttimevalue.h"

OX_UNREGISTERED_CLASS(PEventInfoView)

namespace {
int32_t gTimeFieldWidth = PEventInfoView::kFieldWidth;
bool gTimeFieldWidthKnown = false;

// The multi-event controller of the objects' common class: null when the selection is empty, no
// owner is given or the objects are not all of exactly one class.
MEventController* createForSelection(GSelection* selection, MEditContextOwner* owner)
{
    if (!selection || !owner || selection->getCount() == 0)
        return nullptr;
    std::unique_ptr<CmIterator> it(selection->createIterator());
    if (!it)
        return nullptr;
    CmObject* first = nullptr;
    for (it->first(); !it->isDone(); it->next()) {
        CmObject* object = it->current();
        if (!first)
            first = object;
        else if (!object || &object->getClass() != &first->getClass())
            return nullptr;
    }
    CmObject* made = FComponentRegistry::get()->createInstanceForObject(first, "MultiEventController");
    auto* controller = fCast<MEventController>(made);
    if (!controller) {
        if (made)
            made->release();
        return nullptr;
    }
    controller->setTarget(selection, owner->getView());
    return controller;
}
} // namespace

int32_t PEventInfoView::getTimeFieldWidth(UView* view)
{
    if (!gTimeFieldWidthKnown && view) {
        gTimeFieldWidthKnown = true;
        TTimeValue sample(TTimeDomain(TTimeDomain::kSeconds, 1.0));
        CmCString text;
        sample.toText(text);
        UScheme* scheme = view->getScheme();
        const int32_t width =
            UOffscreen::getTextWidthForFont(scheme->getFont(5), text.getText()) + 3 * scheme->getMetric(0);
        gTimeFieldWidth = std::max(gTimeFieldWidth, width);
    }
    return gTimeFieldWidth;
}

PEventInfoView::PEventInfoView(const URect& rect, GSelection* selection, MEditContextOwner* owner)
    : UView(rect, "Event Info")
{
    setWantsFocus(true);
    root_ = owner ? owner->getEvent() : nullptr;
    getTimeFieldWidth(this);

    if (selection && selection->getCount() == 1) {
        std::unique_ptr<CmIterator> it(selection->createIterator());
        CmObject* object = nullptr;
        if (it) {
            it->first();
            object = it->isDone() ? nullptr : it->current();
        }
        auto* event = fCast<MEvent>(object);
        MContext* context = owner && event ? owner->findContextFor(event) : nullptr;
        CmObject* made = object ? FComponentRegistry::get()->createInstanceForObject(object, "EventController") : nullptr;
        controller_ = FRef<MEventController>::adopt(fCast<MEventController>(made));
        if (made && !controller_)
            made->release();
        if (controller_) {
            // The controller keeps the context it edits in in its pointer-sized context word.
            controller_->setKind(reinterpret_cast<intptr_t>(context));
            context_ = context;
            heldEvent_ = FRef<CmObject>::retain(object);
        }
    } else {
        controller_ = FRef<MEventController>::adopt(createForSelection(selection, owner));
    }
    if (!controller_) {
        infoFlags_ |= kNoController;
        return;
    }
    const int32_t count = controller_->countParameters();
    for (int32_t i = 0; i < count; ++i) {
        addLabel(controller_->getParameterTitle(i));
        UView* view = controller_->createParameterView(i);
        if (!view)
            continue;
        view->setSize(nextFieldRect(), true);
        fieldParameter_.push_back(i);
        addField(view, false);
    }
}

PEventInfoView::~PEventInfoView()
{
    // The fields go before the controller that made their values, the controller before its event.
    while (UView* child = getFirstView()) {
        removeView(child);
        child->release();
    }
    controller_ = nullptr;
    heldEvent_ = nullptr;
}

URect PEventInfoView::nextFieldRect()
{
    const int32_t margin = getScheme()->getMetric(0);
    if (!fieldPlaced_) {
        fieldPlaced_ = true;
        nextRect_ = URect(margin, getHeight() / 2, margin + kFieldWidth, getHeight() - 2);
    } else {
        UView* last = getLastView();
        nextRect_.offset((last ? last->getSize().getWidth() : kFieldWidth) + margin, 0);
    }
    return nextRect_;
}

void PEventInfoView::addField(UView* view, bool narrow)
{
    if (!view)
        return;
    UScheme* scheme = getScheme();
    auto* display = fCast<UTextDisplay>(view);
    UValue* value = display ? display->getValueObject() : nullptr;
    if (display)
        display->setBrush(scheme->getBrush(34));
    int32_t width = narrow ? kNarrowFieldWidth : kFieldWidth;
    if (fCast<MRelativeTimeValue>(value))
        width = kFieldWidth;
    else if (fCast<TTimeValue>(value))
        width = getTimeFieldWidth(this);
    if (display) {
        display->setAlignment(UTextDisplay::kLeft);
        UFont font = scheme->getFont(5);
        font.setColor(scheme->getColor(10));
        display->setFont(font);
    }
    URect size(view->getSize());
    size.right = size.left + width;
    view->setSize(size, false);
    addView(view);
}

void PEventInfoView::setTimeDomain(const TTimeDomain& domain)
{
    domain_ = domain;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* display = fCast<UTextDisplay>(child);
        UValue* value = display ? display->getValueObject() : nullptr;
        if (auto* time = fCast<TTimeValue>(value))
            time->setDomain(domain);
        else if (auto* relative = fCast<MRelativeTimeValue>(value))
            relative->setDomain(domain);
    }
}

void PEventInfoView::update(CmObject* sender, int32_t code)
{
    auto* root = fCast<MRoot>(root_);
    if (!root || !sender)
        return;
    if (sender != root_ && sender != static_cast<CmObject*>(root->getTempoTrack()) &&
        sender != static_cast<CmObject*>(root->getSignatureTrack()))
        return;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* display = fCast<UTextDisplay>(child);
        if (auto* relative = fCast<MRelativeTimeValue>(display ? display->getValueObject() : nullptr))
            relative->update(root_, code);
    }
    if (controller_)
        controller_->update(sender, code);
}

bool PEventInfoView::draw(const URect& update)
{
    UView::draw(update);
    if (labels_.empty() || !getFirstView())
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    UFont font = scheme->getFont(2);
    font.setColor(scheme->getColor(10));
    port.setFont(font);
    // Each field under the label of its own parameter; a parameter without a field has no label.
    size_t index = 0;
    for (UView* child = getFirstView(); child && index < fieldParameter_.size(); child = getNextView(child), ++index) {
        const std::string& label = labels_[size_t(fieldParameter_[index])];
        const URect box(child->getSize().left, 0, getWidth(), getHeight() / 2);
        port.drawText(label.c_str(), box, 1, 0);
    }
    return true;
}
