// The BPM ruler: its step, lines and shadowed labels, and the framed column around it.
#include "transport/tempoeditor/ptemposcale.h"

#include <algorithm>
#include <cstdio>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"

OX_REGISTER_CLASS(PTempoScale, 0)
OX_REGISTER_CLASS(PTempoScaleView, 0)

namespace {

constexpr int32_t kTopBpm = 300;
constexpr const char* kSampleLabel = "100";

int32_t labelHeight(UScheme* scheme)
{
    if (!scheme)
        return 10;
    URect bounds;
    UOffscreen::getTextBoundsForFont(scheme->getFont(2), kSampleLabel, bounds);
    return bounds.getHeight();
}

} // namespace

int32_t PTempoScale::stepFor(int32_t height, int32_t textHeight)
{
    const double perBpm = double(height) / kTopBpm;
    const double needed = textHeight + 5;
    for (int32_t step : {1, 2, 5, 10})
        if (step * perBpm > needed)
            return step;
    return 30;
}

int32_t PTempoScale::getStep() const
{
    return stepFor(getHeight(), labelHeight(const_cast<PTempoScale*>(this)->getScheme()));
}

bool PTempoScale::draw(const URect& update)
{
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    UFont mainFont;
    UFont shadowFont;
    if (scheme) {
        mainFont = scheme->getFont(2);
        shadowFont = scheme->getFont(2);
    }
    mainFont.setColor(UColor(0));
    shadowFont.setColor(UColor(1));

    const int32_t h = getHeight();
    const int32_t w = getWidth();
    const int32_t step = getStep();
    const int32_t lines = kTopBpm / step;
    const int32_t spacing = h / lines;
    port.setFont(mainFont);
    URect textBounds;
    port.getTextBounds(kSampleLabel, textBounds);
    const int32_t textHeight = textBounds.getHeight();
    const bool labels = textHeight <= spacing;

    char text[16];
    for (int32_t count = 0; kTopBpm - count * step > 0; ++count) {
        const int32_t bpm = kTopBpm - count * step;
        const int32_t y = count * h / lines;
        if (y >= update.top && y <= update.bottom) {
            port.setPen(bpm % 10 == 0 ? 9 : 7);
            port.moveTo(UPoint(0, y));
            port.lineTo(UPoint(w, y));
        }
        if (!labels)
            continue;
        snprintf(text, sizeof text, "%d", bpm);
        URect box(2, y, w, y + textHeight);
        box.offset(1, 3);
        URect visible = box;
        if (!visible.intersect(update))
            continue;
        const int32_t align = UDrawDevice::kAlignLeft | UDrawDevice::kAlignTop;
        port.setFont(shadowFont);
        port.drawText(text, box, align, 2);
        box.offset(-1, -1);
        port.setFont(mainFont);
        port.drawText(text, box, align, 2);
    }
    return true;
}

PTempoScaleView::PTempoScaleView(const URect& rect, int32_t topInset, int32_t bottomInset) : UView(rect, nullptr)
{
    updateClientRect();
    URect bounds;
    getBounds(bounds);
    bounds.top += topInset;
    bounds.bottom -= bottomInset;
    auto* ruler = new PTempoScale(URect(0, 0, bounds.getWidth(), bounds.getHeight()));
    auto* scroller = new UScrollView(bounds, 0, ruler, 16);
    scroller->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
    if (UScheme* scheme = getScheme())
        scroller->setBackgroundBrush(scheme->getBrush(13));
    addView(scroller);
}

void PTempoScaleView::updateClientRect()
{
    const URect& size = getSize();
    setClientRect(URect(2, 2, std::max(2, size.getWidth() - 2), std::max(2, size.getHeight() - 2)));
}

bool PTempoScaleView::drawFrame(const URect&)
{
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    UDrawPort port(this);
    port.enterFrame();
    scheme->drawFrame3D(port, URect(0, 0, getSize().getWidth(), getSize().getHeight()), false);
    return true;
}

UScrollView* PTempoScaleView::getScrollView() const { return fCast<UScrollView>(getFirstView()); }

PTempoScale* PTempoScaleView::getTempoScale() const
{
    UScrollView* scroller = getScrollView();
    return scroller ? fCast<PTempoScale>(scroller->getClient()) : nullptr;
}
