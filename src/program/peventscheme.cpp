// POxbeamEventImageScheme: the program's drawing of events in the time views, its lock and shared
// pictures, and the "Event Display" preferences it registers at start-up.
#include "program/peventscheme.h"

#include <algorithm>
#include <string>

#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uskinbitmap.h"
#include "frame/values/uvalue.h"
#include "project/ptrackrowseparator.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimeviewgrid.h"

namespace {

constexpr int32_t kTransparentTag = 123;
constexpr int32_t kShowDataTag = 124;
// Name bars on a colour darker than this get light text.
constexpr int kDarkLightness = 110;

bool transparent = false;
bool showData = false;
USkinBitmap* lockIcon = nullptr;
USkinBitmap* sharedIcon = nullptr;
GPrefBoolValue* transparentPreference = nullptr;
GPrefBoolValue* showDataPreference = nullptr;

UTranslatableString transparentTitle("Transparent Events");
UTranslatableString showDataTitle("Show Data on Small Track Heights ");
UTranslatableString eventDisplayPage("Event Display");

bool isDark(const UColor& color)
{
    int h = 0, l = 0, s = 0;
    color.getHLS(h, l, s);
    return l < kDarkLightness;
}

const UPen& schemePen(int32_t index) { return UScheme::getDefaultScheme()->getPen(index); }

void preferenceChanged(GPreferenceValue* preference, UValue* value, int32_t apply)
{
    const int32_t tag = preference == transparentPreference ? kTransparentTag
                        : preference == showDataPreference  ? kShowDataTag
                                                            : 0;
    if (!value || tag == 0)
        return;
    if (apply == 1)
        POxbeamEventImageScheme::setOption(tag, value->getValue() != 0);
    else
        value->setValue((tag == kTransparentTag ? transparent : showData) ? 1 : 0);
}

bool startEventImages()
{
    if (!lockIcon)
        lockIcon = new USkinBitmap("bmEventLock");
    if (!sharedIcon)
        sharedIcon = new USkinBitmap("bmEventShared");
    struct Entry {
        UTranslatableString* title;
        bool* flag;
        int32_t tag;
        const char* key;
        GPrefBoolValue** kept;
    };
    const Entry entries[] = {
        {&transparentTitle, &transparent, kTransparentTag, "Transparent", &transparentPreference},
        {&showDataTitle, &showData, kShowDataTag, "Show Data", &showDataPreference},
    };
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    for (const Entry& entry : entries) {
        if (manager.find("Event Image", entry.key))
            continue;
        auto* preference = new GPrefBoolValue(entry.title, entry.flag);
        *entry.kept = preference;
        preference->setCallback(preferenceChanged, entry.tag);
        preference->setStorageKey("Event Image", entry.key);
        manager.addPreference(preference, eventDisplayPage.getText(), 0);
    }
    return true;
}

bool stopEventImages()
{
    for (USkinBitmap** icon : {&lockIcon, &sharedIcon})
        if (*icon) {
            (*icon)->release();
            *icon = nullptr;
        }
    transparentPreference = showDataPreference = nullptr;
    return true;
}

FInitializer eventImageStart(startEventImages, "POxbeamEventImageScheme");
FTerminator eventImageStop(stopEventImages, "POxbeamEventImageScheme");

} // namespace

bool POxbeamEventImageScheme::transparentEvents() { return transparent; }
bool POxbeamEventImageScheme::showDataOnSmallHeights() { return showData; }

void POxbeamEventImageScheme::setOption(int32_t tag, bool on)
{
    bool* flag = tag == kTransparentTag ? &transparent : tag == kShowDataTag ? &showData : nullptr;
    if (!flag || *flag == on)
        return;
    *flag = on;
    redrawEditors();
}

POxbeamEventImageScheme::POxbeamEventImageScheme()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    UColor object(197 * 257, 124 * 257, 124 * 257);
    UColor back(193 * 257, 117 * 257, 117 * 257);
    (void)scheme->findColor("rangeObject", object);
    (void)scheme->findColor("rangeBack", back);
    setRangeColors(object, back);
    // The program's look: a time grid behind the events and a line between the track rows.
    PTimeViewGrid::setShown(true);
    PTrackRowSeparator::setShown(true);
}

void POxbeamEventImageScheme::getDefaultColor(UColor& out)
{
    if (!UScheme::getDefaultScheme()->findColor("eventBack", out))
        out = UColor(5);
}

bool POxbeamEventImageScheme::getDataRect(const URect& rect, URect& out)
{
    const int32_t bar = std::min(rect.getHeight(), kNameBarHeight);
    out = URect(rect.left, rect.top + 1, rect.right, rect.bottom - bar);
    if (rect.top + 11 < out.bottom)
        return true;
    if (showData) {
        out = URect(rect.left, rect.top + 1, rect.right, rect.bottom - 1);
        return true;
    }
    out = URect();
    return false;
}

bool POxbeamEventImageScheme::drawBackground(UDrawDevice& port, bool selected, bool muted, const URect& rect,
                                             const UColor& color)
{
    URect body = rect;
    body.right += 1;
    if (transparent) {
        if (selected) {
            port.setPen(schemePen(21));
            port.frameRect(body);
        }
        return true;
    }
    if (selected)
        port.setPen(schemePen(21));
    else
        port.setPen(0);
    port.frameRect(body);
    drawBevel(port, rect);
    if (rect.getWidth() < 2)
        return false;
    body.inset(1);
    URect data;
    if (!getDataRect(rect, data))
        return true;
    if (body.intersect(data) && !body.isEmpty()) {
        if (muted)
            port.setBrush(6);
        else
            port.setBrush(UBrush(color));
        port.fillRect(body);
    }
    return true;
}

void POxbeamEventImageScheme::drawBevel(UDrawDevice& port, const URect& rect)
{
    if (transparent)
        return;
    port.setPen(0);
    port.moveTo(UPoint(rect.left + 1, rect.bottom));
    port.lineTo(UPoint(rect.right, rect.bottom));
    port.lineTo(UPoint(rect.right, rect.top + 1));
}

void POxbeamEventImageScheme::drawHeader(UDrawDevice& port, MEvent* event, MContext* context, bool selected,
                                         const URect& rect, const URect& clip, const URect* range)
{
    const int32_t height = std::min(rect.getHeight(), kNameBarHeight);
    URect bar(rect.left, rect.bottom - height, rect.right + 1, transparent ? rect.bottom + 1 : rect.bottom);
    URect data;
    bool overlaid = false;
    if (!getDataRect(rect, data)) {
        bar.top = rect.top;
    } else if (data.bottom >= rect.bottom - 1) {
        bar.top = rect.top;
        overlaid = true;
    }
    UColor barColor;
    getDefaultColor(barColor);
    bool dark = isDark(barColor);
    const bool muted = event && event->isMuted();
    if (!overlaid) {
        URect inner = bar;
        inner.inset(1);
        port.setBrush(UBrush(barColor));
        port.fillRect(inner);
        if (selected) {
            inner.inset(1);
            port.setBrush(0);
            port.fillRect(inner);
            dark = true;
        }
    }
    if (range) {
        URect grown = bar;
        grown.inset(-1);
        drawRange(port, range, grown, clip, muted);
    }
    if (!overlaid) {
        port.setPen(muted ? 6 : 0);
        const bool separator = bar.top > rect.top;
        if (transparent && !selected) {
            port.frameRect(bar);
        } else {
            if (separator) {
                port.moveTo(UPoint(rect.left + 1, bar.top));
                port.lineTo(UPoint(rect.right, bar.top));
            }
            if (transparent) {
                port.setPen(schemePen(21));
                port.moveTo(UPoint(rect.left + 1, bar.bottom - 1));
                port.lineTo(UPoint(rect.right, bar.bottom - 1));
            }
        }
    }

    URect previousClip;
    port.getClipRect(previousClip);
    URect inside = bar;
    inside.inset(1);
    port.setClipRect(inside);
    int32_t reserved = 0;
    MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
    const bool locked = (event && event->hasEditLock()) || (track && track->hasEditLock());
    if (locked && lockIcon && lockIcon->isAvailable()) {
        const int32_t w = lockIcon->getWidth(), h = lockIcon->getHeight();
        int32_t top = bar.top + (bar.getHeight() - h) / 2;
        if (overlaid && bar.getHeight() > 13)
            top = bar.bottom - 3 - h;
        const URect place(bar.right - 3 - w, top, bar.right - 3, top + h);
        if (overlaid) {
            URect behind = place;
            behind.inset(-1);
            port.setBrush(UBrush(barColor));
            port.fillRect(behind);
        }
        port.drawBitmapAt(lockIcon, place.getTopLeft(), dark ? 4 : 3);
        reserved = w + 1;
    }
    MDataNode* node = event ? event->getNode() : nullptr;
    if (node && node->getUsers().getCount() > 1 && sharedIcon && sharedIcon->isAvailable()) {
        const int32_t w = sharedIcon->getWidth(), h = sharedIcon->getHeight();
        port.drawBitmapAt(sharedIcon, UPoint(bar.right - 3 - reserved - w, bar.top + (bar.getHeight() - h) / 2), 3);
    }
    const char* name = event ? event->getName() : nullptr;
    if (*showNamesSetting() && name && *name) {
        UFont font = UScheme::getDefaultScheme()->getFont(2);
        if (bar.getHeight() < font.size)
            font.setSize(bar.getHeight() - 2);
        if (node && node->getUsers().getCount() > 1)
            font.addStyle(2);
        if (!selected) {
            font.setMode(1);
            port.setBrush(muted ? UBrush(7) : UBrush(barColor));
            font.setColor(muted ? UColor(9) : UColor(dark ? 1 : 0));
        } else {
            font.setColor(UColor(muted ? 9 : 3));
            font.setMode(overlaid ? 1 : 0);
            if (overlaid)
                port.setBrush(0);
        }
        URect textRect(rect.left + 2, bar.top, rect.right + 1 - reserved, bar.bottom);
        int align = 1;
        if (overlaid && textRect.getHeight() > 17) {
            align = 33;
            textRect.bottom -= 4;
        }
        URect textClip = bar;
        textClip.inset(1, 2);
        if (textClip.intersect(previousClip) && !textClip.isEmpty()) {
            port.setClipRect(textClip);
            port.setFont(font);
            port.drawText((" " + std::string(name) + " ").c_str(), textRect, align, 0);
        }
    }
    port.setClipRect(previousClip);
}

void POxbeamEventImageScheme::drawRange(UDrawDevice& port, const URect* range, const URect& rect, const URect& clip,
                                        bool muted)
{
    (void)muted;
    if (!range)
        return;
    URect area = rect;
    area.inset(1);
    area.right = rect.right;
    if (!area.intersect(*range) || !area.intersect(clip) || area.isEmpty())
        return;
    port.setBrush(UBrush(getRangeObjectColor()));
    port.fillRect(area);
}

void POxbeamEventImageScheme::drawHandle(UDrawDevice& port, const URect& rect, int16_t side, bool muted)
{
    (void)side, (void)muted;
    port.setBrush(1);
    port.fillRect(rect);
    URect frame = rect;
    frame.right += 1;
    frame.bottom += 1;
    port.setPen(10);
    port.frameRect(frame);
}

// ---- the scheme's operations ---------------------------------------------------------------------

bool POxbeamEventImageScheme::drawBody(UDrawDevice& port, bool selected, bool muted, URect& rect, const UColor& color)
{
    const bool drawn = drawBackground(port, selected, muted, rect, color);
    rect.inset(2);
    return drawn && rect.getWidth() >= 2;
}

void POxbeamEventImageScheme::drawLabels(UDrawDevice& port, MEvent* event, MContext* context, bool selected,
                                         const URect& rect, const URect& visible)
{
    drawHeader(port, event, context, selected, rect, visible, nullptr);
}

bool POxbeamEventImageScheme::getContentRect(const URect& rect, URect& out) { return getDataRect(rect, out); }

void POxbeamEventImageScheme::drawRangeSelection(UDrawDevice& port, MTimeView* view, const URect& rect,
                                                 const URect& update, bool muted)
{
    URect range;
    if (view && view->getRangeRect(range) && !range.isEmpty())
        drawRange(port, &range, rect, update, muted);
}

bool POxbeamEventImageScheme::getDefaultEventColor(UColor& out)
{
    getDefaultColor(out);
    return true;
}
