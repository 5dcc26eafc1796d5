// The lock mask value: clamping, its text from the translated attribute names, and reading it from
// an event's flags.
#include "timeedit/editors/mlockvalue.h"

#include "engine/mevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(MLockValue, 0)

namespace {
UTranslatableString gPositionText("Position");
UTranslatableString gSizeText("Size");
UTranslatableString gOtherText("Other");
} // namespace

void MLockValue::setValue(int32_t value)
{
    const int32_t clamped = clamp(value);
    if (clamped == mask_)
        return;
    mask_ = clamped;
    changed(1);
}

void MLockValue::getText(CmCString& out) const
{
    if (mask_ == 0) {
        out.assign(" - ");
        return;
    }
    UTranslatableString* const words[] = {&gPositionText, &gSizeText, &gOtherText};
    CmCString text;
    for (int32_t bit = 0; bit < 3; ++bit) {
        if (!(mask_ & (1 << bit)))
            continue;
        if (!text.isEmpty())
            text.append(" + ");
        text.append(words[bit]->getText());
    }
    out.assign(text);
}

void MLockValue::setFromEvent(const MEvent* event)
{
    if (!event)
        return;
    const uint16_t flags = event->getFlags();
    int32_t mask = 0;
    if (flags & MEvent::kPositionLocked)
        mask |= kPosition;
    if (flags & MEvent::kSizeLocked)
        mask |= kSize;
    if (flags & MEvent::kOthersLocked)
        mask |= kOthers;
    setValue(mask);
}
