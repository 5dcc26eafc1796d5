// PRangeSelectionView: the range selection's start, end, length and rows as fields, kept in step with
// the selection and the time scale's display format, and the typed values applied to the selection.
#include "timeedit/editors/ptimerangeview.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"
#include "timeedit/editors/ptvaluetext.h"
#include "timeedit/editors/uinverseintvalue.h"
#include "transport/tdifftimevalue.h"
#include "transport/ttimevalue.h"
#include "transport/ui/ttimecontrol.h"

OX_REGISTER_CLASS(PRangeSelectionView, 0)

namespace {

UTranslatableString gStartCaption("Start Position");
UTranslatableString gEndCaption("End");
UTranslatableString gLengthCaption("Length");

constexpr int32_t kColumn = 95;
constexpr int32_t kRowColumn = 45;
constexpr int32_t kMaxRow = 10000;

// The scheme's font 5 over its brush 34, the dark back of the time fields. The text takes the plain
// fields' back colour (9): the field text colour (10) is as dark as that back and would not read.
void styleControl(UTextDisplay* control, UScheme* scheme)
{
    if (!control || !scheme)
        return;
    UFont font = scheme->getFont(5);
    font.setColor(scheme->getColor(9));
    control->setFont(font);
    control->setBrush(scheme->getBrush(34));
}

} // namespace

UView* PRangeSelection::createView(const URect& rect, double offset)
{
    return new PRangeSelectionView(rect, this, offset);
}

PRangeSelectionView::PRangeSelectionView() = default;

PRangeSelectionView::PRangeSelectionView(const URect& rect, PRangeSelection* selection, double offset)
    : UView(rect, "Range Selection"), offset_(offset), selection_(fRetain(selection))
{
    if (!selection)
        return;
    buildControls();
    PRangeSelection::addListener(selection, this);
    showSelection();
}

PRangeSelectionView::~PRangeSelectionView()
{
    stopFollowingScale();
    if (selection_)
        selection_->removeListener(this);
    for (CmObject* value : {static_cast<CmObject*>(startValue_.get()), static_cast<CmObject*>(endValue_.get()),
                            static_cast<CmObject*>(lengthValue_.get())})
        if (auto* time = fCast<TValue>(value))
            time->setTarget(nullptr, 0);
    for (UValue* row : {static_cast<UValue*>(firstRowValue_.get()), static_cast<UValue*>(lastRowValue_.get())})
        if (row)
            row->setTarget(nullptr, 0);
}

void PRangeSelectionView::buildControls()
{
    const TTime zero(selection_->getDomain(), 0.0);
    startValue_ = FRef<TTimeValue>::adopt(new TTimeValue(zero));
    endValue_ = FRef<TTimeValue>::adopt(new TTimeValue(zero));
    lengthValue_ = FRef<TDiffTimeValue>::adopt(new TDiffTimeValue(zero, zero));
    startValue_->setTarget(this, 0);
    endValue_->setTarget(this, 0);
    lengthValue_->setTarget(this, 0);

    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t h = getHeight();
    URect field(5, h / 2, 5 + kTimeFieldWidth, h - 1);
    auto addTimeControl = [&](TTimeValue* value, const char* name) {
        auto* control = new TTimeControl(field, value, name);
        if (scheme) {
            const UFont& font = scheme->getFont(5);
            control->setFont(font.size, (font.style & UFont::kBold) != 0);
        }
        addView(control);
    };
    addTimeControl(startValue_.get(), "Start");
    field.offset(kColumn, 0);
    addTimeControl(endValue_.get(), "End");
    field.offset(kColumn, 0);
    // The fields go unnamed: a text field draws its name as a label beside the text.
    auto* length = new UTextEdit(field, 2, fAdopt(new PTValueText(lengthValue_.get())).get(), "", 0);
    length->setAlignment(1);
    styleControl(length, scheme);
    addView(length);
    field.offset(kColumn + 5, 0);

    if (!selection_->getRowScale())
        return;
    field = URect(field.left, h / 4, field.left + kRowFieldWidth, h / 4 + 2 * h / 3);
    firstRowValue_ = FRef<UInverseIntValue>::adopt(new UInverseIntValue(1, kMaxRow));
    lastRowValue_ = FRef<UInverseIntValue>::adopt(new UInverseIntValue(1, kMaxRow));
    firstRowValue_->setValue(selection_->firstRow() + 1);
    lastRowValue_->setValue(selection_->lastRow() + 1);
    firstRowValue_->setTarget(this, 0);
    lastRowValue_->setTarget(this, 0);
    auto* first = new UValueBox(field, 0, firstRowValue_.get(), "", 0);
    styleControl(first, scheme);
    addView(first);
    field.offset(kRowColumn, 0);
    auto* last = new UValueBox(field, 0, lastRowValue_.get(), "", 0);
    styleControl(last, scheme);
    addView(last);
}

bool PRangeSelectionView::draw(const URect& update)
{
    UView::draw(update);
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    const int32_t h = getHeight();
    UDrawPort port(this);
    UFont font = scheme->getFont(2);
    font.setColor(scheme->getColor(10));
    port.setFont(font);
    URect column(5, 0, 5 + kColumn, h / 2);
    for (UTranslatableString* caption : {&gStartCaption, &gEndCaption, &gLengthCaption}) {
        port.drawText(caption->getText(), column, 1, 0);
        column.offset(kColumn, 0);
    }
    return true;
}

void PRangeSelectionView::attached(UView* parent)
{
    if (selection_ && selection_->getOwner())
        if (PTimeScale* scale = selection_->getOwner()->getTimeScale()) {
            stopFollowingScale();
            scale->addDependent(this);
            followedScale_ = scale;
            update(scale, 1);
        }
    UView::attached(parent);
}

void PRangeSelectionView::removed(UView* parent)
{
    stopFollowingScale();
    UView::removed(parent);
}

void PRangeSelectionView::stopFollowingScale()
{
    if (followedScale_)
        followedScale_->removeDependent(this);
    followedScale_ = nullptr;
}

TTime PRangeSelectionView::shifted(const TTime& time, double sign) const
{
    const TTimeDomain& domain = selection_->getDomain();
    return TTime(domain, time.getValueIn(domain) + sign * offset_);
}

void PRangeSelectionView::showSelection()
{
    if (!selection_ || !startValue_)
        return;
    if (selection_->getState() != PRangeSelection::kEmpty) {
        const TTime start = shifted(selection_->getStart(), 1.0);
        const TTime end = shifted(selection_->getEnd(), 1.0);
        startValue_->setTime(start);
        endValue_->setTime(end);
        lengthValue_->setTimes(start, end);
        if (firstRowValue_) {
            firstRowValue_->setValue(selection_->firstRow() + 1);
            lastRowValue_->setValue(selection_->lastRow() + 1);
        }
    } else {
        const TTime zero(startValue_->getDomain(), 0.0);
        startValue_->setTime(zero);
        endValue_->setTime(zero);
        lengthValue_->setTimes(zero, zero);
        if (firstRowValue_) {
            // Clamped to 1, the row fields' lower bound.
            firstRowValue_->setValue(0);
            lastRowValue_->setValue(0);
        }
    }
}

void PRangeSelectionView::update(CmObject* sender, int32_t code)
{
    if (code == 2 || !sender || !selection_)
        return;
    if (sender == startValue_.get() || sender == endValue_.get() || sender == lengthValue_.get() ||
        (sender == firstRowValue_.get() && firstRowValue_) || (sender == lastRowValue_.get() && lastRowValue_)) {
        applyTyped(sender);
        return;
    }
    if (sender == followedScale_) {
        const TTimeDomain& display = static_cast<PTimeScale*>(followedScale_)->getDisplayDomain();
        startValue_->setDomain(display);
        endValue_->setDomain(display);
        lengthValue_->setDomain(display);
        return;
    }
    if (sender == selection_.get())
        showSelection();
}

void PRangeSelectionView::applyTyped(CmObject* value)
{
    PRangeSelection* selection = selection_.get();
    PTimeView* owner = selection->getOwner();
    // Take the old highlight off before the selection changes, and put the new one on after.
    const int32_t oldState = selection->getState();
    URect rect;
    if (owner) {
        if (oldState == PRangeSelection::kRange && selection->getRect(rect))
            owner->invalidate(rect);
        else if (oldState == PRangeSelection::kPoint)
            hideRangeSelection(owner, selection);
    }
    if (value == startValue_.get()) {
        const TTime start = shifted(startValue_->getTime(), -1.0);
        const double length = selection->getEnd().minus(selection->getStart());
        selection->setStart(start);
        selection->setEnd(TTime(selection->getDomain(), start.getValueIn(selection->getDomain()) + length));
    } else if (value == endValue_.get()) {
        selection->setEnd(shifted(endValue_->getTime(), -1.0));
    } else if (value == firstRowValue_.get() || value == lastRowValue_.get()) {
        // The rows shown become the explicit rows, so that typing one bound keeps the other even
        // when every row was selected.
        int32_t first = 0;
        int32_t last = 0;
        selection->getRows(first, last);
        selection->setRangeFlag(PRangeSelection::kAllRows, false);
        selection->setRows(first, last);
        if (value == firstRowValue_.get())
            selection->setFirstRow(firstRowValue_->getValue() - 1);
        else
            selection->setLastRow(lastRowValue_->getValue() - 1);
    } else if (value == lengthValue_.get()) {
        TTime first;
        TTime second;
        lengthValue_->getTimes(first, second);
        selection->setTimes(shifted(first, -1.0), shifted(second, -1.0));
    }
    selection->setRangeFlag(PRangeSelection::kVisible, true);
    if (!owner)
        return;
    if (selection->getState() == PRangeSelection::kRange && selection->getRect(rect))
        owner->invalidate(rect);
    else if (selection->getState() == PRangeSelection::kPoint)
        showRangeSelection(owner, selection);
}
