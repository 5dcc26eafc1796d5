// PArrInformer, the cells: which field each column of an entry shows, its text, whether it is
// drawn as locked, and the order of the rows by the sort column.
#include "project/parrinformer.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/msignaturemap.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtimesignatureevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufont.h"
#include "frame/trees/gtree.h"
#include "frame/values/ucolor.h"
#include "marker/mmarkerevent.h"
#include "project/parrbrowselink.h"
#include "transport/ttime.h"
#include "transport/ttimedomainvalue.h"

namespace {

UTranslatableString gJump("Jump"), gRamp("Ramp"), gLeft("Left"), gRight("Right"), gMuted("Muted");

using L = PArrBrowseLink;

// Codes by column for each kind of entry.
constexpr int32_t kMarkerCodes[] = {5, 6, 7, 8, 4};
constexpr int32_t kMidiCodes[] = {5, 6, 7, 8, 0 /* data 1 */, 14, 15, 16};
constexpr int32_t kAudioEventCodes[] = {20, 19, 6, 7, 21, 8, 9, 22, 23, 24, 10, 25};
constexpr int32_t kAudioPartCodes[] = {5, 0, 6, 7, 0, 8, 9, 0, 0, 0, 10};
constexpr int32_t kOtherCodes[] = {5, 6, 7, 8, 9, 10};

template <size_t N>
int32_t codeAt(const int32_t (&codes)[N], int32_t column)
{
    return column >= 0 && column < int32_t(N) ? codes[column] : 0;
}

std::string arrInformerCellsFormat(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string formatInt(int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

MContext* PArrInformer::contextOfEntry(const GTreeEntry* entry) const
{
    PArrBrowseLink* link = linkOf(entry);
    return link ? link->getContext() : nullptr;
}

MDataNode* PArrInformer::parentNodeOfEntry(const GTreeEntry* entry) const
{
    PArrBrowseLink* parent = entry ? linkOf(entry->getParent()) : nullptr;
    return parent && parent->getObject() ? parent->getObject()->getNode() : nullptr;
}

int32_t PArrInformer::columnCode(const GTreeEntry* entry, int32_t column) const
{
    if (listColumnShown_) {
        if (column == 0)
            return 28;
        --column;
    }
    PArrBrowseLink* link = linkOf(entry);
    if (!link || !link->getObject())
        return 0;
    const uint32_t kind = link->getKind();
    PArrBrowseLink* parent = linkOf(entry->getParent());
    const bool underAudioEvent = parent && parent->getKind() != L::kSignature && parent->is(L::kAudioEvent);
    if (kind == L::kSignature)
        return column == 0 ? 26 : column == 1 ? 27 : 0;
    if (kind & L::kTrack)
        return column == 0 ? 5 : 0;
    if (kind & L::kTempo)
        return column >= 0 && column < 3 ? column + 1 : 0;
    if (kind & L::kMarker) {
        auto* marker = static_cast<const MMarkerEvent*>(link->getObject());
        const bool point = !link->getObject()->isClass<MRangeMarkerEvent>();
        if ((column == 2 || column == 3) && point)
            return 0;
        if (column == 4 && (underAudioEvent || marker->getId() < 0))
            return 0;
        return codeAt(kMarkerCodes, column);
    }
    if (kind & L::kMidiEvent) {
        if (underAudioEvent) {
            if (column > 3)
                return 0;
            if (column == 3)
                column = 4;
        }
        if ((column == 2 || column == 3) && !(kind & L::kNote))
            return 0;
        if (column == 4)
            return (kind & (L::kNote | L::kPolyPressure)) ? 11 : (kind & L::kController) ? 12 : 13;
        return codeAt(kMidiCodes, column);
    }
    if (kind & (L::kSmfEvent | L::kScoreEvent)) {
        switch (column) {
        case 0: return 5;
        case 1: return 6;
        case 4: return (kind & L::kScoreEvent) ? 0 : 13;
        case 7: return 16;
        default: return 0;
        }
    }
    if (kind & L::kAudioEvent)
        return codeAt(kAudioEventCodes, column);
    if (kind & L::kAudioPart)
        return codeAt(kAudioPartCodes, column);
    if (kind & L::kParamEvent)
        return column == 0 ? 6 : column == 1 ? 17 : 0;
    if ((kind & L::kHitpoint) && (column > 2 || (column == 2 && link->getObject()->getLength() == 0.0)))
        return 0;
    if (kind & L::kRegion) {
        if (column > 3)
            return 0;
        if (column == 3 && underAudioEvent)
            return 18;
    }
    return codeAt(kOtherCodes, column);
}

std::string PArrInformer::formatTime(double value, bool musical) const
{
    TTime time(TTimeDomain::seconds(), value);
    if (musical && root_)
        time = TTime(TTimeDomain(root_->getTempoInterface(), root_->getSignatureInterface()), value);
    if (displayFormatValue_)
        time.setDomain(displayFormatValue_->getDomain());
    CmCString text;
    time.toText(text);
    return text.getText() ? text.getText() : "";
}

bool PArrInformer::getCellText(GTreeEntry* entry, int32_t code, std::string& text, bool& locked) const
{
    PArrBrowseLink* link = linkOf(entry);
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return false;
    const uint16_t flags = event->getFlags();
    const bool positionLocked = flags & MEvent::kPositionLocked, sizeLocked = flags & MEvent::kSizeLocked,
               othersLocked = flags & MEvent::kOthersLocked;
    MContext* context = contextOfEntry(entry->getParent());
    text.clear();
    locked = othersLocked;
    switch (code) {
    case 1:
        text = formatTime(event->getStart(), true);
        locked = positionLocked;
        break;
    case 2: text = arrInformerCellsFormat("%.2lf", static_cast<MTempoEvent*>(event)->getTempo()); break;
    case 3: text = static_cast<MTempoEvent*>(event)->getFunction() == 1 ? gRamp.getText() : gJump.getText(); break;
    case 4: {
        const int32_t id = static_cast<MMarkerEvent*>(event)->getId();
        text = id == 1 ? gLeft.getText() : id == 2 ? gRight.getText() : formatInt(id);
        break;
    }
    case 6:
        if (!context)
            return false;
        text = formatTime(context->getStartSeconds(event), false);
        locked = positionLocked;
        break;
    case 7:
        if (!context)
            return false;
        text = formatTime(context->getEndSeconds(event), false);
        locked = sizeLocked;
        break;
    case 8:
        if (!context)
            return false;
        text = formatTime(context->getLengthSeconds(event), false);
        locked = sizeLocked;
        break;
    case 9:
        if (!context)
            return false;
        text = formatTime(context->getOffsetSeconds(event), false);
        locked = positionLocked;
        break;
    case 10: text = event->isMuted() ? gMuted.getText() : "-"; break;
    case 21:
        if (!context)
            return false;
        text = formatTime(context->eventTimeToSeconds(event, event->getSnapOffset()), false);
        locked = positionLocked;
        break;
    case 26: {
        auto* signature = static_cast<MTimeSignatureEvent*>(event);
        TBarPosition bar{};
        int32_t barNumber = 0;
        if (root_ && root_->getSignatureTrack() &&
            root_->getSignatureTrack()->getBarPosition(signature->getPosition(), bar))
            barNumber = bar.bar;
        text = formatInt(barNumber + 1);
        locked = signature->getPosition() == 0;
        break;
    }
    case 27: {
        auto* signature = static_cast<MTimeSignatureEvent*>(event);
        text = formatInt(signature->getNumerator()) + "/" + formatInt(signature->getDenominator());
        locked = false;
        break;
    }
    default: return false; // names are drawn by the viewer; the MIDI and audio fields have no model here yet
    }
    // Everything inside a locked track is drawn locked.
    PArrBrowseLink* parent = linkOf(entry->getParent());
    if (MTrackEvent* track = parent ? parent->getTrack() : nullptr; track && track->hasEditLock())
        locked = true;
    return true;
}

bool PArrInformer::drawCell(GTreeEntry* entry, UDrawPort& port, const URect& cell, int32_t column, int32_t)
{
    const int32_t code = columnCode(entry, column);
    std::string text;
    bool locked = false;
    if (code == 0 || code == 5 || code == 28 || !getCellText(entry, code, text, locked))
        return false;
    UFont font = getStyle().getFont();
    if (locked)
        font.setColor(UColor(UColor::getStandardEntry(9)));
    port.setFont(font);
    port.drawText(text.c_str(), cell, 1, column == 0 ? 0 : 3);
    return true;
}

int32_t PArrInformer::compareEntries(const GTreeEntry* a, const GTreeEntry* b)
{
    PArrBrowseLink* la = linkOf(a);
    PArrBrowseLink* lb = linkOf(b);
    if (!la || !lb || !la->getObject() || !lb->getObject())
        return GTreeInformer::compareEntries(a, b);
    MEvent* ea = la->getObject();
    MEvent* eb = lb->getObject();
    auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    auto byStart = [&] { return cmp(ea->getStart(), eb->getStart()); };
    const int32_t column = a->getParent() ? a->getParent()->getSortColumn() : 0;
    const int32_t codeA = columnCode(a, column), codeB = columnCode(b, column);
    if (codeA == 0 && codeB == 0) {
        if (la->getKind() != lb->getKind())
            return cmp(la->getKind(), lb->getKind());
        return byStart();
    }
    if (codeA == 0)
        return 1;
    if (codeB == 0)
        return -1;
    MContext* context = contextOfEntry(a->getParent());
    auto textOf = [this](const GTreeEntry* entry, MEvent* event, int32_t code) -> std::string {
        if (code != 5)
            return "";
        const char* name = getText(entry->getDataObject());
        return name ? name : (event->getName() ? event->getName() : "");
    };
    switch (codeA) {
    case 2: return cmp(static_cast<MTempoEvent*>(ea)->getTempo(), static_cast<MTempoEvent*>(eb)->getTempo());
    case 4: return cmp(static_cast<MMarkerEvent*>(ea)->getId(), static_cast<MMarkerEvent*>(eb)->getId());
    case 5: {
        const int32_t order = strcasecmp(textOf(a, ea, 5).c_str(), textOf(b, eb, codeB).c_str());
        return order != 0 ? (order < 0 ? -1 : 1) : byStart();
    }
    case 7:
        return context ? cmp(context->getEndSeconds(ea), context->getEndSeconds(eb)) : 0;
    case 8:
        if (la->getKind() == lb->getKind())
            return cmp(ea->getLength(), eb->getLength());
        return context ? cmp(context->getLengthSeconds(ea), context->getLengthSeconds(eb)) : 0;
    case 21:
        return context ? cmp(context->eventTimeToSeconds(ea, ea->getSnapOffset()),
                             context->eventTimeToSeconds(eb, eb->getSnapOffset()))
                       : 0;
    default: return byStart();
    }
}
