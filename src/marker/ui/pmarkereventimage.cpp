// The marker image: position markers and locators as thin lines with their number, name or
// locator letter, cycle markers as brackets; and the clicks and double clicks on the marker row.
#include "marker/ui/pmarkereventimage.h"

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "marker/mmarkerevent.h"
#include "marker/ui/pmarkertrackview.h"
#include "timeedit/editors/meventimagescheme.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/transportdevice.h"

OX_REGISTER_CLASS(PMarkerEventImage, 0)

namespace {

UTranslatableString gLeft("Left");
UTranslatableString gRight("Right");

// Standard colours.
constexpr int kBlack = 0;
constexpr int kGray80 = 10;
constexpr int kGreen = 15;
constexpr int kBlue = 18;
constexpr int32_t kLabelFont = 2;
constexpr int32_t kLineWidth = 2;
constexpr int32_t kTextGap = 3;
constexpr int32_t kTextWidth = 50;
constexpr int32_t kLeftLocatorId = 1;

int32_t modifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

bool isDoubleClick()
{
    UController* controller = UController::get();
    return controller && controller->detectDoubleClick();
}

// The first character of a text (several bytes in UTF-8).
std::string firstCharacter(const char* text)
{
    if (!text || !*text)
        return "";
    size_t bytes = 1;
    while (text[bytes] && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        ++bytes;
    return std::string(text, bytes);
}

void setLabelFont(UDrawDevice& port, MTimeView* view)
{
    UScheme* scheme = view ? view->getScheme() : nullptr;
    if (!scheme)
        scheme = UScheme::getDefaultScheme();
    UFont font = scheme->getFont(kLabelFont);
    font.setColor(UColor(kBlack));
    port.setFont(font);
}

} // namespace

bool PMarkerEventImage::isSelectedForDrawing(MEvent* event) const
{
    MTimeView* view = getView();
    return event->isSelected() && view && view->hasViewerFlag(PTimeView::kSelectionShown);
}

void PMarkerEventImage::draw(MEvent* event, MContext*, UDrawDevice& port, const URect& rect, const URect&,
                             const URect& visible)
{
    auto* marker = fCast<MMarkerEvent>(event);
    if (!marker)
        return;
    const bool selected = isSelectedForDrawing(marker);
    if (marker->isPointEvent())
        drawPoint(marker, port, rect, selected);
    else
        drawRange(marker, port, rect, visible, selected);
}

void PMarkerEventImage::drawPoint(MMarkerEvent* marker, UDrawDevice& port, const URect& rect, bool selected)
{
    const bool locator = marker->isClass<MCycleEvent>();
    if (selected)
        port.setBrush(UBrush(getView()->getBackgroundColor()));
    else
        port.setBrush(locator ? kGreen : kBlue);
    port.fillRect(URect(rect.left, rect.top, rect.left + kLineWidth, rect.bottom));

    URect text(rect.left + kTextGap, rect.top + 1, rect.left + kTextGap + kTextWidth, rect.bottom);
    setLabelFont(port, getView());
    if (locator) {
        const bool left = marker->getId() == kLeftLocatorId;
        const char* word = (left ? gLeft : gRight).getText();
        const std::string label = isLanguage("jp") ? std::string(word ? word : "") : firstCharacter(word);
        int align = UDrawDevice::kAlignBottom | UDrawDevice::kAlignLeft;
        if (left) {
            text.right = rect.left - 1;
            text.left = text.right - kTextWidth;
            align = UDrawDevice::kAlignBottom | UDrawDevice::kAlignRight;
        }
        port.drawText(label.c_str(), text, align, 0);
        return;
    }
    const std::string number = std::to_string(marker->getId());
    port.drawText(number.c_str(), text, UDrawDevice::kAlignBottom | UDrawDevice::kAlignLeft, 0);
    if (const char* name = marker->getName(); name && *name)
        port.drawText(name, text, UDrawDevice::kAlignTop | UDrawDevice::kAlignLeft, 0);
}

void PMarkerEventImage::drawRange(MMarkerEvent* marker, UDrawDevice& port, const URect& rect, const URect& visible,
                                  bool selected)
{
    const UColor selection = getView()->getBackgroundColor();
    if (selected)
        port.setBrush(UBrush(selection));
    else
        port.setBrush(kGray80);
    const int32_t middle = rect.top + (rect.bottom - rect.top) / 2;
    port.fillRect(URect(rect.left, rect.top, rect.left + kLineWidth, rect.bottom));
    port.fillRect(URect(rect.right, rect.top, rect.right + kLineWidth, rect.bottom));
    port.fillRect(URect(rect.left, middle - 1, rect.right, middle + 1));

    int32_t numberShift = 0;
    MEventImageScheme* scheme = MEventImageScheme::getDefault();
    URect handle;
    if (scheme && scheme->getHandleRect(rect, 1, handle)) {
        const int32_t w = handle.right - handle.left;
        numberShift = handle.right - (handle.left + w / 2) + kTextGap;
    }
    if (selected && scheme) {
        port.setPen(UPen(selection));
        port.setBrush(UBrush(selection));
        for (int16_t side : {int16_t(1), int16_t(2)}) {
            if (!scheme->getHandleRect(rect, side, handle) || !handle.overlaps(visible))
                continue;
            const int32_t w = handle.right - handle.left, h = handle.bottom - handle.top;
            const int32_t hm = handle.top + h / 2;
            if (side == 1) {
                port.moveTo(UPoint(handle.left, hm));
                port.lineTo(UPoint(handle.left + w / 2, hm));
                port.fillEllipse(URect(handle.left + w / 2, handle.top + h / 4, handle.right, handle.bottom));
            } else {
                port.moveTo(UPoint(handle.right, hm));
                port.lineTo(UPoint(handle.right - w / 2, hm));
                port.fillEllipse(URect(handle.left + 1, handle.top + h / 4, handle.right - w / 2 + 1, handle.bottom));
            }
        }
    }

    setLabelFont(port, getView());
    URect kept;
    port.getClipRect(kept);
    const URect text(rect.left + kTextGap, rect.top + 1, rect.right, rect.bottom);
    port.setClipRect(text);
    if (const char* name = marker->getName(); name && *name)
        port.drawText(name, text, UDrawDevice::kAlignTop | UDrawDevice::kAlignLeft, 0);
    const std::string number = std::to_string(marker->getId());
    URect numberBox = text;
    numberBox.left += numberShift;
    port.drawText(number.c_str(), numberBox, UDrawDevice::kAlignBottom | UDrawDevice::kAlignLeft, 0);
    port.setClipRect(kept);
}

GManipulator* PMarkerEventImage::createManipulator(GTool* tool, const UPoint& where)
{
    auto* view = fCast<PMarkerTrackView>(getView());
    if (!tool || !view)
        return nullptr;
    const bool selectTool = tool->isKindOf<GSelectTool>();
    if (!selectTool && !tool->isKindOf<PRangeSelectTool>())
        return MEventImage::createManipulator(tool, where);
    auto* marker = selectTool ? fCast<MEvent>(view->findObjectAt(where)) : nullptr;
    const int32_t keys = modifiersNow();
    if (marker) {
        if (keys & UKeyCode::kShift)
            return MEventImage::createManipulator(tool, where);
        static_cast<GSelectTool*>(tool)->selectObject(marker, false);
        if (isDoubleClick())
            recall(marker, (keys & UKeyCode::kAlt) != 0);
        return MEventImage::createManipulator(tool, where);
    }
    if (keys & (UKeyCode::kAlt | UKeyCode::kCtrl)) {
        if (GManipulator* made = createNewEvent(tool, where))
            return made;
        return MEventImage::createManipulator(tool, where);
    }
    if (isDoubleClick())
        if (GManipulator* held = selectRangeBetween(where))
            return held;
    return MEventImage::createManipulator(tool, where);
}

void PMarkerEventImage::recall(MEvent* marker, bool zoom)
{
    MContext* context = getView()->getContext();
    if (!context)
        return;
    const TTime start(TTimeDomain::seconds(), context->getStartSeconds(marker));
    const TTime end(TTimeDomain::seconds(), context->toSeconds(marker->getStart() + marker->getLength()));
    TransportDevice* transport = TransportDevice::get();
    if (marker->isPointEvent()) {
        if (transport)
            transport->locateTo(start);
    } else if (zoom) {
        if (PTimeEditController* editor = getView()->getTimeEditController())
            editor->zoomToRange(start, end, true, true);
    } else if (transport) {
        transport->setLocators(start, end, 0);
    }
}

GManipulator* PMarkerEventImage::selectRangeBetween(const UPoint& where)
{
    auto* view = fCast<PMarkerTrackView>(getView());
    auto* list = view ? fCast<PTrackViewList>(view->getParent()) : nullptr;
    MContext* context = view ? view->getContext() : nullptr;
    if (!list || !context)
        return nullptr;
    double rangeStart = 0.0, rangeEnd = 0.0;
    bool found = false;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(view->createAccessor(0, context));
        for (MEvent* event = accessor ? (accessor->toFirst(), accessor->getCurrent()) : nullptr; event;
             event = accessor->getNext()) {
            if (view->xOf(context, event->getStart()) > where.x) {
                rangeEnd = event->getStart();
                found = true;
                break;
            }
            rangeStart = event->getStart();
        }
    }
    if (!found)
        return nullptr;
    const TTime start(TTimeDomain::seconds(), context->toSeconds(rangeStart));
    const TTime end(TTimeDomain::seconds(), context->toSeconds(rangeEnd));
    auto* range = fCast<PRangeSelection>(list->getSelection());
    if (!range) {
        if (GSelection* old = list->getSelection())
            old->removeAll();
        range = new PRangeSelection(list, list->getScale());
        range->setCollectObjects(true);
        list->setSelection(range); // the list takes it over
    }
    list->hideSelection(range);
    range->setRangeFlag(PRangeSelection::kAllRows, true);
    range->setRangeFlag(PRangeSelection::kVisible, true);
    range->setTimes(TTime(range->getDomain(), start), TTime(range->getDomain(), end));
    list->showSelection(range);
    return new GNullManipulator(true);
}
