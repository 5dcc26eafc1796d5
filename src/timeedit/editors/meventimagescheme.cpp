// MEventImageScheme: the base look of events, the global scheme and the "Show Event Names"
// preference.
#include "timeedit/editors/meventimagescheme.h"

#include <memory>
#include <string>

#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ucolor.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/prangeselection.h"

namespace {

std::unique_ptr<MEventImageScheme> gScheme;
bool gShowNames = true;
void (*gRedrawEditors)() = nullptr;

UTranslatableString gShared("shared");
UTranslatableString gGrouped("grouped");
UTranslatableString gShowEventNames("Show Event Names");
UTranslatableString gEventDisplay("Event Display");

constexpr int32_t kHandleSize = 8;

// Standard colours.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kGray10 = 3;
constexpr int kGray30 = 5;
constexpr int kGray40 = 6;
constexpr int kGray50 = 7;
constexpr int kGray70 = 9;
constexpr int kRed = 12;
constexpr int kLightRed = 13;

// Alignment codes of drawText.
constexpr int kAlignLeft = 1;
constexpr int kAlignRightTop = 0x12;

// The first character of a text, as a string of its own (a whole UTF-8 sequence).
std::string firstCharacter(const char* text)
{
    if (!text || !*text)
        return {};
    size_t length = 1;
    while (text[length] && (uint8_t(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text, length);
}

bool registerScheme()
{
    GPreferenceManager* manager = GPreferenceManager::get();
    if (!manager || manager->find("Event Image", "Show Names"))
        return true;
    auto* preference = new GPrefBoolValue(&gShowEventNames, &gShowNames);
    preference->setStorageKey("Event Image", "Show Names");
    manager->addPreference(preference, gEventDisplay.getText(), 0);
    return true;
}

FInitializer gStartup(&registerScheme, "MEventImageScheme");
FTerminator gEventImageSchemeShutdown(&MEventImageScheme::releaseDefault, "MEventImageScheme");

} // namespace

MEventImageScheme* MEventImageScheme::getDefault()
{
    if (!gScheme)
        gScheme = std::make_unique<MEventImageScheme>();
    return gScheme.get();
}

void MEventImageScheme::setDefault(MEventImageScheme* scheme) { gScheme.reset(scheme); }

bool MEventImageScheme::releaseDefault()
{
    gScheme.reset();
    return true;
}

void MEventImageScheme::setRangeColors(const UColor& object, const UColor& back)
{
    PRangeSelection::setRangeObjectColor(object);
    PRangeSelection::setRangeBackColor(back);
}

const UColor& MEventImageScheme::getRangeObjectColor() { return PRangeSelection::getRangeObjectColor(); }

const UColor& MEventImageScheme::getRangeBackColor() { return PRangeSelection::getRangeBackColor(); }

void MEventImageScheme::setRedrawEditors(void (*redraw)()) { gRedrawEditors = redraw; }

void MEventImageScheme::redrawEditors()
{
    if (gRedrawEditors)
        gRedrawEditors();
}

bool MEventImageScheme::isShowNames() { return gShowNames; }

bool* MEventImageScheme::showNamesSetting() { return &gShowNames; }

const UColor& MEventImageScheme::getRangeColor() { return PRangeSelection::getRangeObjectColor(); }

bool MEventImageScheme::drawBody(UDrawDevice& port, bool selected, bool muted, URect& rect, const UColor& color)
{
    port.setPen(selected ? (muted ? kLightRed : kRed) : (muted ? kGray50 : kBlack));
    port.frameRect(rect);
    rect.inset(1);
    if (rect.getWidth() < 2)
        return false;
    drawBevel(port, rect);
    rect.inset(1);
    if (rect.getWidth() < 2)
        return false;
    if (muted)
        port.setBrush(kGray40);
    else
        port.setBrush(UBrush(color));
    port.fillRect(rect);
    return true;
}

void MEventImageScheme::drawBevel(UDrawDevice& port, const URect& rect)
{
    const int32_t b = rect.bottom - 1;
    const int32_t r = rect.right - 1;
    port.setPen(kGray10);
    port.moveTo(UPoint(rect.left, b));
    port.lineTo(UPoint(rect.left, rect.top));
    port.lineTo(UPoint(r - 1, rect.top));
    port.setPen(kGray70);
    port.moveTo(UPoint(rect.left + 1, b));
    port.lineTo(UPoint(r, b));
    port.lineTo(UPoint(r, rect.top));
}

void MEventImageScheme::drawFrame(UDrawDevice& port, const URect& rect)
{
    const int32_t b = rect.bottom - 1;
    const int32_t r = rect.right - 1;
    port.setPen(3);
    port.moveTo(UPoint(rect.left, b));
    port.lineTo(UPoint(rect.left, rect.top));
    port.lineTo(UPoint(r, rect.top));
    port.setPen(9);
    port.lineTo(UPoint(r, b));
    port.lineTo(UPoint(rect.left, b));
}

void MEventImageScheme::drawLabels(UDrawDevice& port, MEvent* event, MContext*, bool, const URect& rect, const URect&)
{
    URect box = rect;
    box.inset(2);
    std::string marks;
    if (MDataNode* node = event->getNode(); node && node->getUsers().getCount() > 1)
        marks += firstCharacter(gShared.getText());
    if (event->getFlags() & MEvent::kVirtualGroupMember)
        marks += firstCharacter(gGrouped.getText());
    UScheme* scheme = UScheme::getDefaultScheme();
    URect kept;
    if (!marks.empty() && scheme) {
        UFont font = scheme->getFont(2);
        font.setMode(0);
        font.setColor(UColor(kGray10));
        port.setFont(font);
        port.getClipRect(kept);
        port.setClipRect(box);
        port.drawText(marks.c_str(), box, kAlignRightTop, 0);
        port.setClipRect(kept);
    }
    const char* name = event->getName();
    if (name && *name && isShowNames() && scheme) {
        UFont font = scheme->getFont(2);
        std::string text;
        int32_t inset = 0;
        if (!event->isPart()) {
            font.setMode(0);
            font.setColor(UColor(kWhite));
            text = name;
            inset = 2;
        } else {
            font.setMode(1);
            font.setColor(UColor(kBlack));
            port.setBrush(kGray30);
            text = std::string("  ") + name + " ";
        }
        port.setFont(font);
        URect bounds;
        port.getTextBounds(text.c_str(), bounds);
        bounds.moveTo(UPoint(box.left + inset, box.top));
        port.getClipRect(kept);
        URect clip = box;
        clip.inset(1, 0);
        if (clip.intersect(kept)) {
            port.setClipRect(clip);
            port.drawText(text.c_str(), bounds, kAlignLeft, 0);
            port.setClipRect(kept);
        }
    }
    if (event->hasEditLock())
        if (UBitmap* lock = MEventImage::getLockBitmap()) {
            const UPoint at(box.right - lock->getWidth(), box.bottom - lock->getHeight());
            port.drawBitmapAt(lock, at, 4);
        }
}

bool MEventImageScheme::getContentRect(const URect& rect, URect& out)
{
    out = rect;
    out.top += 2;
    out.bottom -= 2;
    return true;
}

void MEventImageScheme::drawOverlaps(UDrawDevice& port, MTimeView* view, const URect& rect)
{
    const std::vector<URect>* drawn = view ? view->getOverlapRects() : nullptr;
    if (!drawn)
        return;
    URect inner = rect;
    inner.inset(2);
    port.setBrush(kGray70);
    for (const URect& other : *drawn) {
        URect part;
        if (other.getIntersection(rect, part) && part.intersect(inner))
            port.fillRect(part);
    }
}

void MEventImageScheme::drawRangeSelection(UDrawDevice& port, MTimeView* view, const URect& rect, const URect& update,
                                           bool)
{
    URect range;
    if (!view || !view->getRangeRect(range) || range.isEmpty())
        return;
    URect inner = rect;
    inner.inset(2);
    inner.right += 1;
    URect part = range;
    if (part.intersect(inner) && part.intersect(update)) {
        port.setBrush(UBrush(getRangeColor()));
        port.fillRect(part);
    }
}

bool MEventImageScheme::getHandleRect(const URect& rect, int16_t side, URect& out)
{
    out = rect;
    if (side == 1) {
        out.top = rect.bottom - kHandleSize;
        out.right = rect.left + kHandleSize;
    } else if (side == 2) {
        out.top = rect.bottom - kHandleSize;
        out.left = rect.right - kHandleSize;
    }
    return rect.getHeight() >= 2 * out.getHeight() && rect.getWidth() > 2 * out.getWidth();
}

void MEventImageScheme::drawHandle(UDrawDevice& port, const URect& rect, int16_t, bool muted)
{
    port.setBrush(muted ? kLightRed : kRed);
    port.fillRect(rect);
}

bool MEventImageScheme::getDefaultEventColor(UColor& out)
{
    out = UColor(kGray50);
    return true;
}
