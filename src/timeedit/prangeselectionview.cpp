// The info line's range row: three labelled times drawn in the info line's fonts.
#include "timeedit/prangeselectionview.h"

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/uscheme.h"
#include "frame/gui/core/udrawport.h"
#include "timeedit/ptimerange.h"
#include "transport/ttime.h"

OX_UNREGISTERED_CLASS(PRangeSelectionView)

namespace {
UTranslatableString gStartText("Start");
UTranslatableString gEndText("End");
UTranslatableString gLengthText("Length");
constexpr int32_t kFieldWidth = 110;
} // namespace

PRangeSelectionView::PRangeSelectionView(const URect& rect, PRangeSelection* selection, double origin)
    : UView(rect, "Range Selection Info"), selection_(FRef<PRangeSelection>::retain(selection)), origin_(origin)
{
    if (selection_)
        selection_->addDependent(this);
}

PRangeSelectionView::~PRangeSelectionView()
{
    if (selection_)
        selection_->removeDependent(this);
}

void PRangeSelectionView::update(CmObject* sender, int32_t code)
{
    if (sender == selection_.get() && code == 1)
        invalidate();
}

bool PRangeSelectionView::draw(const URect& update)
{
    if (!selection_)
        return UView::draw(update);
    const TTimeDomain& domain = selection_->getDomain();
    const double start = selection_->getStart().getValue();
    const double end = selection_->getEnd().getValue();
    const double times[3] = {start - origin_, end - origin_, end - start};
    const char* labels[3] = {gStartText.getText(), gEndText.getText(), gLengthText.getText()};
    UScheme* scheme = getScheme();
    const int32_t margin = scheme->getMetric(0);
    UDrawPort port(this);
    UFont labelFont = scheme->getFont(2);
    labelFont.setColor(scheme->getColor(10));
    UFont textFont = scheme->getFont(5);
    textFont.setColor(scheme->getColor(10));
    const int32_t half = getHeight() / 2;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t left = margin + i * (kFieldWidth + margin);
        CmCString text;
        TTime(domain, times[i]).toText(text);
        port.setFont(labelFont);
        port.drawText(labels[i], URect(left, 0, left + kFieldWidth, half), 1, 0);
        port.setFont(textFont);
        port.drawText(text.getText(), URect(left, half, left + kFieldWidth, getHeight() - 2), 1, 0);
    }
    return UView::draw(update);
}
