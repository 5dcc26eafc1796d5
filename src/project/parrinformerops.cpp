// PArrInformer, the edit operations: renaming, inserting new tracks, tempi, signatures and markers,
// moving events between parents and removing entries, each as one undoable command.
#include "project/parrinformer.h"

#include <cmath>
#include <cstring>

#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/commands/mrenamecommand.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "engine/mtimesignatureevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/trees/gtree.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "project/parrbrowselink.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "transport/tgtransport.h"
#include "transport/ttime.h"

namespace {

UTranslatableString gRename("Rename"), gInformerAddTrack("Add Track"), gInsertMarker("Insert Marker"),
    gRemoveTrack("Remove Track"), gRemoveTempo("Remove Tempo"),
    gRemoveSignature("Remove Signature"), gRemove("Remove"), gSure("Sure"), gCancel("Cancel"),
    gNoUndo("Are you sure? You can not undo this!"), gMarkerChoice("Marker"), gVideo("Video");

using ArrInformerOpsL = PArrBrowseLink;

bool arrInformerOpsRecording()
{
    TGTransport* transport = TGTransport::get();
    return transport && transport->isRecording();
}

// Kinds whose entries are not renamed in the tree.
constexpr uint32_t kNotRenamed = ArrInformerOpsL::kAutomationNode | ArrInformerOpsL::kTrackDataNode | ArrInformerOpsL::kMidiEvent | ArrInformerOpsL::kVideoTrack |
                                 ArrInformerOpsL::kMarkerTrack | ArrInformerOpsL::kAutomationTrack | ArrInformerOpsL::kTempo | ArrInformerOpsL::kParamEvent | ArrInformerOpsL::kHitpoint |
                                 ArrInformerOpsL::kAudioEvent | ArrInformerOpsL::kTempoTrack | ArrInformerOpsL::kSignatureTrack | ArrInformerOpsL::kSmfEvent | ArrInformerOpsL::kScoreEvent;

bool holdsClass(MEvent* owner, const char* className)
{
    MDataNode* node = owner ? owner->getNode() : nullptr;
    for (int32_t i = 0; node && i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        if (event && (event->isClass(className) || holdsClass(event, className)))
            return true;
    }
    return false;
}

// The lowest marker number from 1 that the project's markers (or cycle markers) do not use.
int32_t lowestFreeId(const PMarkerDevice* device, bool ranges)
{
    int32_t id = 1;
    while (device && !(ranges ? device->isRangeIdFree(id) : device->isMarkerIdFree(id)))
        ++id;
    return id;
}

} // namespace

bool PArrInformer::canRenameLink(const PArrBrowseLink* link) const
{
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event || arrInformerOpsRecording() || !event->isEditable() || event == static_cast<MEvent*>(root_.get()))
        return false;
    const uint32_t kind = link->getKind();
    if (kind == ArrInformerOpsL::kSignature || (kind & kNotRenamed))
        return false;
    if ((kind & ArrInformerOpsL::kMarker) && !event->canEditOthers())
        return false;
    MTrackEvent* track = link->getTrack();
    return !(track && track->hasEditLock());
}

bool PArrInformer::canRename(CmObject* object)
{
    return object && object->isClass<PArrBrowseLink>() && canRenameLink(static_cast<PArrBrowseLink*>(object));
}

bool PArrInformer::setText(GTreeEntry* entry, const char* text)
{
    PArrBrowseLink* link = linkOf(entry);
    if (!link || !link->getObject() || !root_)
        return false;
    ownEdit_ = true;
    auto* command = new MRenameCommand(link->getObject(), text, parentNodeOfEntry(entry));
    command->execute(gRename.getText(), root_.get());
    command->release();
    return true;
}

MEvent* PArrInformer::insertObject(GTreeEntry* entry, const TTime& time)
{
    PArrBrowseLink* link = linkOf(entry);
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event || !root_ || viewKindOf(link) != viewKind_)
        return nullptr;
    MTempoTrackEvent* tempoTrack = root_->getTempoTrack();
    MSignatureTrackEvent* signatureTrack = root_->getSignatureTrack();
    const TTimeDomain musical(root_->getTempoInterface(), root_->getSignatureInterface());

    if (event == static_cast<MEvent*>(root_.get())) {
        if (!insertValue_)
            return nullptr;
        CmCString choice;
        insertValue_->getText(choice);
        const char* chosen = choice.getText() ? choice.getText() : "";
        MEvent* track = nullptr;
        const bool markerTrack = std::strcmp(chosen, gMarkerChoice.getText()) == 0;
        const bool unique = markerTrack || std::strcmp(chosen, gVideo.getText()) == 0;
        if (markerTrack) {
            PMarkerDevice* device = PMarkerDevice::of(root_.get());
            track = device ? device->getMarkerTrack() : nullptr;
            if (track)
                track->retain();
        } else if (FComponentRegistry* registry = FComponentRegistry::get()) {
            track = fCast<MEvent>(registry->createInstance(root_.get(), "Track Class", chosen));
        }
        if (!track)
            return nullptr;
        // A marker or video track is there once.
        if (unique && holdsClass(root_.get(), track->getClassName())) {
            track->release();
            return nullptr;
        }
        auto* command = new MInsertCommand(track, root_->getNode());
        command->setFlags(0x10, true); // a new track
        command->execute(gInformerAddTrack.getText(), root_.get());
        command->release();
        track->release();
        return track;
    }
    if (tempoTrack && event == reinterpret_cast<MEvent*>(tempoTrack)) {
        const double position = time.getValueIn(musical);
        MDataNode* node = tempoTrack->getTempoNode();
        for (int32_t i = 0; i < node->countEvents(); ++i)
            if (std::fabs(node->getEventAt(i)->getStart() - position) < 0.0001)
                return nullptr;
        tempoTrack->setTempo(position, 120.0f, 0);
        refreshEntry(entry);
        for (int32_t i = 0; i < node->countEvents(); ++i)
            if (std::fabs(node->getEventAt(i)->getStart() - position) < 0.0001)
                return node->getEventAt(i);
        return nullptr;
    }
    if (signatureTrack && event == reinterpret_cast<MEvent*>(signatureTrack)) {
        const int32_t ticks = int32_t(time.getValueIn(musical));
        const int32_t bar = signatureTrack->snapToBar(ticks, 1, 0);
        MDataNode* node = signatureTrack->getSignatureNode();
        auto at = [node](int32_t tick) -> MEvent* {
            for (int32_t i = 0; i < node->countEvents(); ++i)
                if (auto* signature = fCast<MTimeSignatureEvent>(node->getEventAt(i)); signature && signature->getPosition() == tick)
                    return signature;
            return nullptr;
        };
        if (at(bar))
            return nullptr;
        signatureTrack->setSignature(bar, 4, 4);
        refreshEntry(entry);
        return at(bar);
    }
    if (link->getKind() != ArrInformerOpsL::kSignature && link->is(ArrInformerOpsL::kMarkerTrack)) {
        PMarkerDevice* device = PMarkerDevice::of(root_.get());
        TGTransport* transport = TGTransport::get();
        const bool cycle = insertValue_ && insertValue_->getValue() > 0;
        MMarkerEvent* marker = nullptr;
        if (cycle && transport) {
            auto* range = new MRangeMarkerEvent;
            range->setId(lowestFreeId(device, true));
            range->setStart(transport->getLeftLocator().getValueIn(event->getDomain()));
            range->setLength(transport->getRightLocator().getValueIn(event->getDomain()) - range->getStart());
            marker = range;
        } else {
            marker = new MMarkerEvent;
            marker->setId(lowestFreeId(device, false));
            marker->setStart(time.getValueIn(event->getDomain()));
        }
        auto* command = new MInsertCommand(marker, event->getNode());
        command->execute(gInsertMarker.getText(), root_.get());
        command->release();
        marker->release();
        refreshEntry(entry);
        return marker;
    }
    return nullptr;
}

bool PArrInformer::canRemove(const PArrBrowseLink* link, bool asChild) const
{
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event || !root_)
        return false;
    if (event == static_cast<MEvent*>(root_.get()) || event == reinterpret_cast<MEvent*>(root_->getTempoTrack()) ||
        event == reinterpret_cast<MEvent*>(root_->getSignatureTrack()))
        return false;
    const uint32_t kind = link->getKind();
    if (kind != ArrInformerOpsL::kSignature && (kind & (ArrInformerOpsL::kAutomationNode | ArrInformerOpsL::kTrackDataNode)) && !(kind & ArrInformerOpsL::kDeviceTrack))
        return asChild;
    if (kind != ArrInformerOpsL::kSignature && (kind & ArrInformerOpsL::kTrack))
        return asChild || !event->hasEditLock();
    if (asChild)
        return true;
    MTrackEvent* track = link->getTrack();
    return event->canEditOthers() && !(track && track->hasEditLock()) && !(event->getFlags() & MEvent::kOthersLocked);
}

bool PArrInformer::canRemoveObject(CmObject* object, bool deep)
{
    return object && object->isClass<PArrBrowseLink>() && canRemove(static_cast<PArrBrowseLink*>(object), deep);
}

int32_t PArrInformer::removeEntries(CmContainer& entries)
{
    if (!root_)
        return -1;
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    UTranslatableString* description = nullptr;
    std::vector<MEvent*> automationTracks;
    bool asked = false;
    int32_t commands = 0;
    for (int32_t i = 0; i < entries.getCount(); ++i) {
        auto* entry = fCast<GTreeEntry>(entries.at(i));
        PArrBrowseLink* link = linkOf(entry);
        PArrBrowseLink* parent = entry ? linkOf(entry->getParent()) : nullptr;
        if (!link || !parent || !canRemove(link, false))
            continue;
        MEvent* event = link->getObject();
        MEvent* owner = parent->getObject();
        if (owner == reinterpret_cast<MEvent*>(root_->getTempoTrack())) {
            macro->addCommand(new MRemoveCommand(event, root_->getTempoTrack()->getTempoNode()));
            ++commands;
            description = &gRemoveTempo;
            continue;
        }
        if (owner == reinterpret_cast<MEvent*>(root_->getSignatureTrack())) {
            macro->addCommand(new MRemoveCommand(event, root_->getSignatureTrack()->getSignatureNode()));
            ++commands;
            description = &gRemoveSignature;
            continue;
        }
        // What was just recorded is taken out without entering the history.
        if (event->hasRecordFlag())
            macro->setFlags(0x2, false);
        if (link->getKind() != ArrInformerOpsL::kSignature && link->is(ArrInformerOpsL::kTrack) && link->is(ArrInformerOpsL::kAutomationTrack)) {
            if (!asked && UAlert::show(gNoUndo.getText(), gSure.getText(), gCancel.getText()) == 2)
                return -1;
            asked = true;
            automationTracks.push_back(event);
        } else if (link->getKind() != ArrInformerOpsL::kSignature && link->is(ArrInformerOpsL::kTrack)) {
            description = &gRemoveTrack;
            macro->addCommand(new MRemoveCommand(event, event->getParentNode()));
            ++commands;
        } else if (MDataNode* node = owner ? owner->getNode() : nullptr) {
            description = &gRemove;
            macro->addCommand(new MRemoveCommand(event, node));
            ++commands;
        }
    }
    int32_t answer = -1;
    if (commands > 0 && description) {
        macro->execute(description->getText(), root_.get());
        answer = 1;
    }
    // Automation tracks go directly, outside the history, as the confirmation said.
    for (MEvent* track : automationTracks)
        if (MDataNode* node = track->getParentNode(); node && node->removeEvent(track))
            track->release();
    return answer;
}

bool PArrInformer::moveLinks(CmContainer& links, PArrBrowseLink* source, PArrBrowseLink* target)
{
    if (!source || !target || !root_ || source->getKind() != target->getKind())
        return false;
    MEvent* from = source->getObject();
    MEvent* to = target->getObject();
    if (!from || !to || from->hasRecordFlag() || !from->getNode() || !to->getNode())
        return false;
    FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
    int32_t commands = 0;
    for (int32_t i = 0; i < links.getCount(); ++i) {
        auto* link = fCast<PArrBrowseLink>(links.at(i));
        if (link && link->getObject())
            macro->addCommand(new MMoveCommand(link->getObject(), from->getNode(), to->getNode(), link->getObject()->getStart(),
                                        link->getObject()->getPriority()));
        ++commands;
    }
    if (commands == 0)
        return false;
    ownEdit_ = true;
    macro->execute(meditText::moveEvents.getText(), root_.get());
    return true;
}

bool PArrInformer::moveObjects(CmContainer& objects, CmObject* oldParent, CmObject* newParent)
{
    return moveLinks(objects, fCast<PArrBrowseLink>(oldParent), fCast<PArrBrowseLink>(newParent));
}
