// PTimeScaleView: drawing the ticks and labels, the cycle range with its locator handles, and the
// time-format menu.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upolygon.h"
#include "frame/gui/core/uscheme.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescaleview.h"
#include "transport/ttempotrack.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

namespace {

// Tick colours by level, in the normal and the alternate look.
constexpr int kTickColors[4] = {6, 8, 10, 0};
constexpr int kAlternateTickColors[4] = {9, 7, 4, 1};
constexpr int32_t kMaxTicks = 32000;
constexpr int32_t kLabelSpacing = 50;
constexpr int32_t kTimeScaleViewDrawTicksPerSixteenth = 120;

UTranslatableString gTimeLinear("Time Linear");
UTranslatableString gBarsBeatsLinear("Bars+Beats Linear");

struct Candidate {
    int32_t x;
    int32_t level;
    int32_t ticks; // position in the musical domain
    bool labelled;
};

UFont schemeFont(UScheme* scheme, int32_t index, const UColor& color)
{
    UFont font = scheme ? scheme->getFont(index) : UFont();
    font.setColor(color);
    return font;
}

// Seconds lose a trailing ".000"; time codes a trailing subframe field of zeros.
std::string trimLabel(std::string text, int32_t kind)
{
    if (kind == TTimeDomain::kSeconds && text.size() > 4 && text.compare(text.size() - 3, 3, "000") == 0)
        text.resize(text.size() - 4);
    else if (kind >= 2 && kind <= 7 && text.size() > 3 && text.compare(text.size() - 2, 2, "00") == 0)
        text.resize(text.size() - 3);
    return text;
}

} // namespace

void PTimeScaleView::drawTick(UDrawDevice& port, int32_t x, int32_t level) const
{
    const int32_t l = std::clamp(level, 0, 3);
    port.setPen((options_ & kAlternateLook) ? kAlternateTickColors[l] : kTickColors[l]);
    port.moveTo(UPoint(x, 0));
    port.lineTo(UPoint(x, getHeight() / 8 * (l + 1)));
}

void PTimeScaleView::drawLabel(UDrawDevice& port, const char* text, int32_t x, bool beatFont)
{
    UScheme* scheme = getScheme();
    const UColor color =
        beatFont ? UColor((options_ & kAlternateLook) ? kAlternateTickColors[2] : kTickColors[2])
                 : UColor((options_ & kAlternateLook) ? 1 : 0);
    port.setFont(schemeFont(scheme, beatFont ? 3 : 2, color));
    port.drawText(text, UPoint(x + 1, getHeight() - 2));
}

bool PTimeScaleView::draw(const URect& update)
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return true;
    URect rect = update;
    if (rect.right <= rect.left)
        rect.right = rect.left + 1;
    {
        UDrawPort port(this);
        port.setBrush((options_ & kAlternateLook) ? UBrush(0) : getBackgroundBrush());
        port.fillRect(rect);
        const TTime savedStart = scale->getStart();
        if (!scale->getDisplayDomain().isMusical() || scale->isLocal())
            scale->setStart(TTime(savedStart.getDomain(), savedStart.plus(scale->getOrigin())));
        if (scale->getDisplayDomain().isMusical())
            drawMusical(port, rect);
        else
            drawLinear(port, rect);
        scale->setStart(savedStart);
        drawCycle(port, rect);
    }
    drawSecondCursor(rect, getSecondCursorX());
    drawCursor(rect, getCursorX());
    return true;
}

void PTimeScaleView::drawCycle(UDrawDevice& port, const URect& rect)
{
    int32_t xl = 0;
    int32_t xr = 0;
    if (!(options_ & kShowsCycle) || !locatorXs(xl, xr))
        return;
    const int32_t h = getHeight();
    const bool inverse = xr < xl;
    const URect bar(std::min(xl, xr), h / 4 - 1, std::max(xl, xr), h / 4 + 1);
    UColor color;
    if (UScheme* scheme = getScheme()) {
        if (getTimeScale()->isLocal())
            scheme->findColorOrStandard("cycleRangeLocal", 24, color);
        else
            scheme->findColorOrStandard(inverse ? "cycleRangeInverse" : "cycleRange", 17, color);
    } else {
        color = UColor(getTimeScale()->isLocal() ? 24 : 17);
    }
    URect meet = bar;
    if (!meet.intersect(rect))
        return;
    port.setBrush(UBrush(color));
    port.fillRect(meet);
    // The handles at the locators' own places, also when the range is inverse.
    auto handle = [&](int32_t x, int32_t tip) {
        UPolygon triangle;
        triangle.moveTo(UPoint(x, 0));
        triangle.lineTo(UPoint(x, h / 2));
        triangle.lineTo(UPoint(tip, h / 4));
        triangle.lineTo(UPoint(x, 0));
        URect bounds(std::min(x, tip), 0, std::max(x, tip) + 1, h / 2 + 1);
        if (!bounds.intersect(rect))
            return;
        port.setBrush(20);
        port.fillPolygon(triangle);
        port.setPen(19);
        port.framePolygon(triangle);
    };
    handle(xl, xl + h / 4);
    handle(xr, xr - h / 4);
}

void PTimeScaleView::drawLinear(UDrawDevice& port, const URect& rect)
{
    PTimeScale* scale = getTimeScale();
    const int32_t kind = scale->getDisplayKind();
    const int32_t savedOptions = TTimeValue::getDisplayOptions();
    TTimeValue::setDisplayOptions(savedOptions | TTimeValue::kShowSubframes);
    TTime leftTime(scale->getDisplayDomain(), 0.0);
    scale->xToTime(rect.left, leftTime);
    int64_t i = 0;
    scale->getTickIndex(leftTime, i);
    while (i != 0 && scale->getTickLevel(i) < scale->getMajorLevel())
        --i;
    const int32_t interval = scale->getLabelInterval();
    TTimeValue label(scale->getDisplayDomain(), true);
    label.setAbsolute(true);
    int32_t lastX = -10000;
    for (int32_t n = 0; n < kMaxTicks; ++n, ++i) {
        int32_t x = 0;
        int32_t level = 0;
        scale->getTick(i, x, level);
        if (x >= rect.right)
            break;
        if (level >= getGridLevel() && x > lastX + 5) {
            drawTick(port, x, level);
            lastX = x;
        }
        if (interval == 1 || (interval > 0 && i % interval == 0)) {
            TTime t;
            scale->getTickTime(i, t);
            label.setTime(t);
            CmCString text;
            label.toText(text);
            std::string s = text.getText() ? text.getText() : "";
            if (!(savedOptions & TTimeValue::kShowSubframes) || kind == TTimeDomain::kSeconds)
                s = trimLabel(s, kind);
            drawLabel(port, s.c_str(), x, false);
        }
    }
    TTimeValue::setDisplayOptions(savedOptions);
}

void PTimeScaleView::drawMusical(UDrawDevice& port, const URect& rect)
{
    PTimeScale* scale = getTimeScale();
    const TTimeDomain& domain = scale->getDisplayDomain();
    TSignatureTrack* signature = domain.getSignatureTrack();
    auto barInfo = [&](int32_t ticks, TBarInfo& info) {
        if (!signature || !signature->getBarInfo(ticks, info))
            TSignatureTrack::fourFourBarInfo(ticks, info);
    };
    auto barStart = [&](int32_t bar) {
        return signature ? signature->getTickPosition(bar, 0, 0) : TSignatureTrack::fourFourTickPosition(bar, 0, 0);
    };
    auto xOf = [&](int32_t ticks) {
        int32_t x = 0;
        scale->timeToX(TTime(domain, double(ticks)), x);
        return x;
    };
    TTime leftTime(domain, 0.0);
    scale->xToTime(rect.left - 4, leftTime);
    TBarInfo left;
    barInfo(int32_t(std::clamp(leftTime.getValue(), -2.0e9, 2.0e9)), left);
    const int32_t interval = scale->getLabelInterval();
    const int32_t step = interval > 0 ? interval : 1;
    int32_t bar = left.bar - (interval > 0 ? left.bar % interval : 0);
    char text[32];
    for (int32_t n = 0; n < kMaxTicks; ++n, bar += step) {
        const int32_t x = xOf(barStart(bar));
        if (x >= rect.right)
            break;
        const int32_t nextX = xOf(barStart(bar + step));
        if (nextX < rect.left)
            continue;
        if (interval != 1) {
            drawTick(port, x, PTimeScale::kMajorTick);
            std::snprintf(text, sizeof text, "%d", bar + 1);
            drawLabel(port, text, x, false);
            continue;
        }
        const int32_t first = barStart(bar);
        const int32_t next = barStart(bar + 1);
        const int32_t w = nextX - x;
        const int32_t num = std::max(left.numerator, 1);
        const int32_t den = std::max(left.denominator, 1);
        const int32_t lowest = (w / (num * den) > 6 || (w + 1) / (num * den) > 6) ? PTimeScale::kMinorTick
                               : (w / num > 9 || (w + 1) / num > 9)               ? PTimeScale::kMediumTick
                                                                                  : PTimeScale::kMajorTick;
        std::vector<Candidate> candidates;
        for (int32_t t = first; t < next && int32_t(candidates.size()) < kMaxTicks; t += kTimeScaleViewDrawTicksPerSixteenth) {
            const int32_t level = t == first ? PTimeScale::kMajorTick : scale->getTickLevel(t / kTimeScaleViewDrawTicksPerSixteenth);
            if (level < lowest)
                continue;
            const int32_t tx = xOf(t);
            drawTick(port, tx, level);
            candidates.push_back({tx, level, t, false});
        }
        if (candidates.empty())
            continue;
        candidates.front().labelled = true;
        candidates.push_back({nextX, PTimeScale::kMajorTick, next, true}); // spacing only
        auto labelLevel = [&](int32_t level) {
            bool any = false;
            for (size_t k = 1; k + 1 < candidates.size(); ++k) {
                if (candidates[k].level != level)
                    continue;
                int32_t before = -100000;
                int32_t after = 100000;
                for (size_t j = 0; j < k; ++j)
                    if (candidates[j].labelled)
                        before = candidates[j].x;
                for (size_t j = candidates.size(); j-- > k + 1;)
                    if (candidates[j].labelled)
                        after = candidates[j].x;
                if (candidates[k].x - before > kLabelSpacing && after - candidates[k].x > kLabelSpacing) {
                    candidates[k].labelled = true;
                    any = true;
                }
            }
            return any;
        };
        if (labelLevel(PTimeScale::kMediumTick))
            labelLevel(PTimeScale::kMinorTick);
        for (size_t k = 0; k + 1 < candidates.size(); ++k) {
            const Candidate& c = candidates[k];
            if (!c.labelled)
                continue;
            if (k == 0) {
                std::snprintf(text, sizeof text, "%d", bar + 1);
                drawLabel(port, text, c.x, false);
                continue;
            }
            TBarInfo at;
            barInfo(c.ticks, at);
            if (at.tick != 0)
                std::snprintf(text, sizeof text, "%d.%d", at.beat + 1, at.tick / kTimeScaleViewDrawTicksPerSixteenth + 1);
            else
                std::snprintf(text, sizeof text, "%d", at.beat + 1);
            drawLabel(port, text, c.x, true);
        }
    }
}

void PTimeScaleView::showFormatMenu(const UPoint& where)
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return;
    UMenu menu;
    const bool musical = scale->getDisplayDomain().isMusical();
    for (int32_t kind = 0; kind < TTimeDomain::kKindCount; ++kind) {
        UMenuItem* item = menu.addItem(TTimeDomain::getKindName(kind), kind + 1);
        const bool current = kind == scale->getDisplayKind() || (musical && kind == TTimeDomain::kMusical);
        if (item && current)
            item->setChecked(true);
    }
    if (scale->getFlags() & PTimeScale::kMayChangeLinear) {
        menu.addItem("~-~");
        if (UMenuItem* item = menu.addItem(gTimeLinear.getText(), kTimeLinearTag))
            item->setChecked(scale->isTimeLinear());
        if (UMenuItem* item = menu.addItem(gBarsBeatsLinear.getText(), kBarsBeatsLinearTag))
            item->setChecked(!scale->isTimeLinear());
    }
    UPoint at = where;
    localToScreen(at);
    int32_t tag = 0;
    UNestedLoop& loop = UNestedLoop::get();
    if (loop.popupMenu(&menu, at, &tag) < 0 || tag == 0)
        return;
    if (tag == kTimeLinearTag) {
        scale->setTimeLinear();
    } else if (tag == kBarsBeatsLinearTag) {
        scale->setBarsBeatsLinear();
    } else if (loop.getModifiers() != 0) {
        // With a modifier the format becomes the transport's, which every following editor shows.
        if (TransportDevice* device = TransportDevice::get())
            if (auto* format = fCast<TTimeDomainValue>(device->getParameter(TransportDevice::kTimeFormatTag)))
                format->setUserValue(tag - 1);
    } else {
        scale->setDisplayKind(tag - 1);
    }
    invalidate();
}
