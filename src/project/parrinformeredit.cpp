// PArrInformer, cell editing: which cells open an editor over the cell, and the undoable command
// each confirmed edit becomes.
#include "project/parrinformer.h"

#include <algorithm>

#include "engine/commands/mmovecommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempocommands.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtimesignatureevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/trees/gtree.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "project/parrbrowselink.h"
#include "transport/tgtransport.h"
#include "transport/tsignaturevalue.h"
#include "transport/ttime.h"

namespace {

UTranslatableString gSetTempo("Set Tempo"), gMoveEvents("Move Events"), gSizeEvents("Size Events"),
    gModifySignature("Modify Signature");

using ArrInformerEditL = PArrBrowseLink;

bool recording()
{
    TGTransport* transport = TGTransport::get();
    return transport && transport->isRecording();
}

// Puts an editor over the cell, its left edge 3 pixels in (the first data column starts at the
// cell's own edge). The viewer takes over the value's reference through the control.
bool editOver(UView* view, URect cell, bool firstColumn, UValue* value)
{
    auto* viewer = fCast<GTreeViewerBase>(view);
    if (!viewer) {
        value->release();
        return false;
    }
    if (firstColumn)
        cell.left -= 3;
    cell.left += 3;
    auto* edit = new UTextEdit(cell, 2, value, nullptr, 0);
    value->release(); // the control holds it
    return viewer->beginEdit(edit, nullptr, -1);
}

} // namespace

bool PArrInformer::onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t kind)
{
    PArrBrowseLink* link = linkOf(entry);
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event || !event->isEditable())
        return false;
    PArrBrowseLink* parent = linkOf(entry->getParent());
    if (MTrackEvent* track = parent ? parent->getTrack() : nullptr; track && track != event && track->hasEditLock())
        return false;
    if (column == hasListColumn() && kind == 1)
        return false; // the editor windows of tracks, parts and events belong to their editors
    if (recording())
        return false;
    const uint16_t flags = event->getFlags();
    const bool keyboard = kind == 2;
    const bool firstColumn = column == hasListColumn();
    MContext* context = contextOfEntry(entry->getParent());
    switch (columnCode(entry, column)) {
    case 2: {
        if (flags & MEvent::kOthersLocked)
            return false;
        auto* value = new UFloatValue(1.0f, 300.0f);
        value->setPrecision(2);
        value->setFloatValue(static_cast<MTempoEvent*>(event)->getTempo());
        return editOver(view, cell, firstColumn, value);
    }
    case 6: {
        if ((flags & MEvent::kPositionLocked) || !context)
            return false;
        auto* value = new UFloatValue(0.0f, 86400.0f);
        value->setPrecision(3);
        value->setFloatValue(float(context->getStartSeconds(event)));
        return editOver(view, cell, firstColumn, value);
    }
    case 8: {
        if ((flags & MEvent::kSizeLocked) || !context)
            return false;
        auto* value = new UFloatValue(0.0f, 86400.0f);
        value->setPrecision(3);
        value->setFloatValue(float(context->getLengthSeconds(event)));
        return editOver(view, cell, firstColumn, value);
    }
    case 10: {
        MDataNode* node = parentNodeOfEntry(entry);
        if (keyboard || (flags & MEvent::kOthersLocked) || !node)
            return false;
        // Muting from the browser stays out of the undo history.
        FRef<MMuteCommand> command = fAdopt(new MMuteCommand(event, node, !event->isMuted()));
        command->performDirect();
        refreshEntry(entry);
        return true;
    }
    case 27: {
        auto* signature = static_cast<MTimeSignatureEvent*>(event);
        TSignatureValue fraction;
        fraction.setFraction(signature->getNumerator(), signature->getDenominator());
        CmCString text;
        fraction.getText(text);
        return editOver(view, cell, firstColumn, new UStringValue(text.getText()));
    }
    default: return false;
    }
}

bool PArrInformer::setCellValue(GTreeEntry* entry, int32_t column, UValue* value, const URect&)
{
    PArrBrowseLink* link = linkOf(entry);
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event || !value || !root_)
        return false;
    MContext* context = contextOfEntry(entry->getParent());
    MDataNode* node = context ? context->getNode() : parentNodeOfEntry(entry);
    auto run = [this](MCommand* command, UTranslatableString& name) {
        command->execute(name.getText(), root_.get());
        command->release();
        return true;
    };
    switch (columnCode(entry, column)) {
    case 2: {
        auto* floatValue = fCast<UFloatValue>(value);
        auto* tempo = static_cast<MTempoEvent*>(event);
        MTempoTrackEvent* track = root_->getTempoTrack();
        if (!floatValue || !track || floatValue->getFloatValue() == tempo->getTempo())
            return false;
        ownEdit_ = true;
        return run(new MSetTempoCommand(tempo, track->getTempoNode(), floatValue->getFloatValue()), gSetTempo);
    }
    case 6: {
        auto* floatValue = fCast<UFloatValue>(value);
        if (!floatValue || !context || double(floatValue->getFloatValue()) == double(float(context->getStartSeconds(event))))
            return false;
        const double start = context->fromSeconds(floatValue->getFloatValue());
        return run(new MMoveInsideCommand(event, node, start, event->getPriority(), -1), gMoveEvents);
    }
    case 8: {
        auto* floatValue = fCast<UFloatValue>(value);
        if (!floatValue || !context)
            return false;
        // A length is at least 0.0001 s and reaches no further than a day past the origin.
        const double startSeconds = context->getStartSeconds(event);
        double seconds = std::max(0.0001, double(floatValue->getFloatValue()));
        seconds = std::min(seconds, 86400.0 - startSeconds);
        const double length = context->lengthFromSeconds(event, seconds);
        if (length == event->getLength())
            return false;
        return run(new MSizeCommand(event, node, event->getStart(), length, event->getOffset()), gSizeEvents);
    }
    case 27: {
        // The text is read as a signature ("n/d"), which also keeps it within the allowed values.
        auto* signature = static_cast<MTimeSignatureEvent*>(event);
        MSignatureTrackEvent* track = root_->getSignatureTrack();
        if (!track)
            return false;
        TSignatureValue fraction;
        fraction.setFraction(signature->getNumerator(), signature->getDenominator());
        CmCString text;
        value->getText(text);
        fraction.setText(text.getText());
        const int16_t numerator = fraction.getNumerator();
        const int16_t denominator = fraction.getDenominator();
        if (numerator == signature->getNumerator() && denominator == signature->getDenominator())
            return false;
        ownEdit_ = true;
        return run(new MTimeSignatureCommand(signature, track->getSignatureNode(), numerator, denominator, nullptr),
                   gModifySignature);
    }
    default: return false;
    }
}
