// The plain track control area: skin colours for the normal and selected row, and the track's name.
#include "project/pplaintrackcontrols.h"

#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PPlainTrackControls, 0)

namespace {

// Scheme font and colour of labels.
constexpr int32_t kLabelFont = 1;
constexpr int32_t kLabelColor = 16;
// Scheme colour of panels, for a skin without track control colours.
constexpr int32_t kPanelColor = 15;
// Room left of the name.
constexpr int32_t kNameInset = 6;

} // namespace

PPlainTrackControls::~PPlainTrackControls()
{
    if (shown_)
        shown_->removeDependent(this);
}

void PPlainTrackControls::setTrackEntry(PTrackListEntry* entry)
{
    PTrackControls::setTrackEntry(entry);
    if (shown_.get() == getTrack())
        return;
    if (shown_)
        shown_->removeDependent(this);
    shown_ = FRef<MTrackEvent>::retain(getTrack());
    if (shown_)
        shown_->addDependent(this);
}

void PPlainTrackControls::update(CmObject* sender, int32_t code)
{
    if (sender && sender == shown_.get())
        invalidate();
    PTrackControls::update(sender, code);
}

bool PPlainTrackControls::drawFrame(const URect& update)
{
    // The fill is chosen at draw time, so that a skin change or a selection shows at the next redraw.
    if (UScheme* scheme = getScheme()) {
        UColor back = scheme->getColor(kPanelColor);
        scheme->findColor("trackControlBack", back);
        PTrackListEntry* entry = getTrackEntry();
        if (entry && entry->isSelected())
            scheme->findColor("trackControlSelect", back);
        setBackgroundBrush(UBrush(back));
    }
    return PTrackControls::drawFrame(update);
}

bool PPlainTrackControls::draw(const URect& update)
{
    MTrackEvent* track = getTrack();
    UScheme* scheme = getScheme();
    const char* name = track ? track->getName() : nullptr;
    if (scheme && name && *name) {
        UDrawPort port(this);
        UFont font = scheme->getFont(kLabelFont);
        font.setColor(scheme->getColor(kLabelColor));
        port.setFont(font);
        URect bounds;
        getBounds(bounds);
        bounds.left += kNameInset;
        bounds.right -= kNameInset;
        port.drawText(name, bounds, UDrawDevice::kAlignLeft, 0);
    }
    return PTrackControls::draw(update);
}
