// PArrInformer, the tree: node texts and icons, the children of each node, the filters that hide
// entries, and following the model's changes.
#include "project/parrinformer.h"

#include "engine/mautomationnode.h"
#include "engine/mdatanode.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fattributetable.h"
#include "frame/trees/gtree.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkerevent.h"
#include "midi/mmidievent.h"
#include "project/parrbrowselink.h"
#include "transport/tgtransport.h"
#include "transport/ttime.h"

namespace {

UTranslatableString gTempoTrack("Tempo Track"), gSignatureTrack("Signature Track"), gAutomation("Automation"),
    gTrackData("Track Data");

using ArrInformerTreeL = PArrBrowseLink;

bool hasAutomation(MEvent* track)
{
    auto* trackEvent = fCast<MTrackEvent>(track);
    MDataNode* automation = trackEvent ? trackEvent->getAutomationNode() : nullptr;
    return automation && automation->countEvents() > 0;
}

// The extra kind a child of a node gets from the tree builder.
uint32_t marksOf(MEvent* child)
{
    if (child->isClass<MDeviceTrackEvent>())
        return ArrInformerTreeL::kAutomationNode;
    if (child->isTrack() && hasAutomation(child))
        return ArrInformerTreeL::kWithAutomation;
    return 0;
}

UBitmap* skinBitmap(const char* name)
{
    UIDescription* skin = UIWizard::getInstance()->getDescription();
    return skin && name ? skin->getBitmap(name) : nullptr;
}

} // namespace

PArrBrowseLink* PArrInformer::linkOf(const GTreeEntry* entry)
{
    CmObject* object = entry ? entry->getDataObject() : nullptr;
    return object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
}

const char* PArrInformer::getText(CmObject* object)
{
    auto* link = object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return nullptr;
    if (root_ && event == reinterpret_cast<MEvent*>(root_->getTempoTrack()))
        return gTempoTrack.getText();
    if (root_ && event == reinterpret_cast<MEvent*>(root_->getSignatureTrack()))
        return gSignatureTrack.getText();
    const uint32_t kind = link->getKind();
    if (kind == ArrInformerTreeL::kSignature || (kind & ArrInformerTreeL::kTempo))
        return nullptr;
    if (kind & ArrInformerTreeL::kAutomationNode)
        return (kind & ArrInformerTreeL::kDeviceTrack) ? event->getName() : gAutomation.getText();
    if (kind & ArrInformerTreeL::kTrackDataNode)
        return gTrackData.getText();
    return event->getName();
}

int32_t PArrInformer::getIcon(CmObject* object, bool open, UBitmap*& icon)
{
    auto* link = object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return 0;
    const uint32_t kind = link->getKind();
    const char* name = nullptr;
    bool decided = true;
    if (root_ && event == reinterpret_cast<MEvent*>(root_->getTempoTrack()))
        name = "bmTempoTrack";
    else if (root_ && event == reinterpret_cast<MEvent*>(root_->getSignatureTrack()))
        name = "bmSignatureTrack";
    else if (kind == ArrInformerTreeL::kSignature)
        decided = false;
    else if (kind & ArrInformerTreeL::kTrack) {
        if (kind & ArrInformerTreeL::kAutomationNode)
            name = "bmAutomationTrack";
        else if (kind & ArrInformerTreeL::kWithAutomation)
            name = (kind & ArrInformerTreeL::kMidiTrack) ? "bmMidiTrack" : (kind & ArrInformerTreeL::kAudioTrack) ? "bmAudioTrack" : nullptr;
        else if (kind & (ArrInformerTreeL::kTrackDataNode | ArrInformerTreeL::kAutomationTrack))
            name = nullptr;
        else if (kind & ArrInformerTreeL::kFolderTrack)
            name = open ? "bmFolderTrackOpen" : "bmFolderTrackClosed";
        else if (kind & ArrInformerTreeL::kAudioTrack)
            name = "bmAudioTrack";
        else if (kind & ArrInformerTreeL::kMidiTrack)
            name = "bmMidiTrack";
        else if (kind & ArrInformerTreeL::kVideoTrack)
            name = "bmVideoTrack";
        else if (kind & ArrInformerTreeL::kMarkerTrack)
            name = "bmMarkerObject";
        else
            name = "bmUnkownObject";
    } else if (kind & ArrInformerTreeL::kMidiPart)
        name = "bmMidiPart";
    else if (kind & ArrInformerTreeL::kAudioPart)
        name = "bmAudioPart";
    else if (kind & ArrInformerTreeL::kMarker)
        name = event->isClass<MRangeMarkerEvent>() ? "bmRangeMarkerObject" : "bmMarkerObject";
    else if (kind & ArrInformerTreeL::kAudioEvent)
        name = "bmAudioEvent";
    else if (kind & ArrInformerTreeL::kRegion)
        name = "bmRegionObject";
    else if (kind & ArrInformerTreeL::kVideoEvent)
        name = "bmVideoEvent";
    else if (kind & ArrInformerTreeL::kNote)
        name = "bmMidiNote";
    else
        decided = false;
    icon = skinBitmap(name);
    if (icon)
        return 1;
    (void)decided;
    return -1;
}

bool PArrInformer::canHaveSubEntries(CmObject* object)
{
    auto* link = object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return false;
    if (root_ && (event == reinterpret_cast<MEvent*>(root_->getTempoTrack()) ||
                  event == reinterpret_cast<MEvent*>(root_->getSignatureTrack())))
        return true;
    const uint32_t kind = link->getKind();
    if (kind != ArrInformerTreeL::kSignature && (kind & (ArrInformerTreeL::kVideoEvent | ArrInformerTreeL::kAudioEvent)))
        return false;
    return (kind & ArrInformerTreeL::kSharesParentContext) || event->getNode() != nullptr;
}

int32_t PArrInformer::hasSubObjects(CmObject* object, bool foldersOnly)
{
    auto* link = object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return 0;
    if (event == static_cast<MEvent*>(root_.get()))
        return 1;
    const bool filled = event->getNode() && event->getNode()->countEvents() > 0;
    if (link->getKind() != ArrInformerTreeL::kSignature && link->is(ArrInformerTreeL::kTrack))
        return foldersOnly ? -1 : (link->is(ArrInformerTreeL::kSharesParentContext) ? 1 : filled ? 1 : 0);
    if (link->getKind() != ArrInformerTreeL::kSignature && link->is(ArrInformerTreeL::kPart))
        return foldersOnly ? 0 : filled ? 1 : 0;
    return foldersOnly ? 0 : -1;
}

bool PArrInformer::getSubObjects(CmObject* object, CmContainer& out, int32_t& hints)
{
    auto* link = object && object->isClass<PArrBrowseLink>() ? static_cast<PArrBrowseLink*>(object) : nullptr;
    MEvent* event = link ? link->getObject() : nullptr;
    if (!event)
        return false;
    int32_t number = 0;
    auto add = [&](MEvent* child, uint32_t marks, bool numbered) {
        out.add(new PArrBrowseLink(link, child, marks));
        if (listEditorMode_ && numbered)
            child->getAttributes().setInt64(PArrBrowseLink::kIndexAttribute, number++);
    };
    auto eachChild = [](MEvent* owner, auto&& visit) {
        MDataNode* node = owner ? owner->getNode() : nullptr;
        if (!node)
            return false;
        for (int32_t i = 0; i < node->countEvents(); ++i)
            if (MEvent* child = node->getEventAt(i))
                visit(child);
        return true;
    };
    const uint32_t kind = link->getKind();
    if (event == static_cast<MEvent*>(root_.get())) {
        hints |= 0x1;
        eachChild(event, [&](MEvent* track) { add(track, marksOf(track), true); });
        if (MEvent* tempo = reinterpret_cast<MEvent*>(root_->getTempoTrack()))
            add(tempo, 0, true);
        if (MEvent* signature = reinterpret_cast<MEvent*>(root_->getSignatureTrack()))
            add(signature, 0, true);
        return true;
    }
    if (kind != ArrInformerTreeL::kSignature && (kind & ArrInformerTreeL::kWithAutomation) && !(kind & (ArrInformerTreeL::kTrackDataNode | ArrInformerTreeL::kAutomationNode))) {
        hints |= 0x1;
        add(event, ArrInformerTreeL::kTrackDataNode, true);
        add(event, ArrInformerTreeL::kAutomationNode, false);
        return true;
    }
    if (kind != ArrInformerTreeL::kSignature && (kind & ArrInformerTreeL::kAutomationNode) && !(kind & ArrInformerTreeL::kDeviceTrack)) {
        hints |= 0x1;
        auto* track = fCast<MTrackEvent>(event);
        MDataNode* automation = track ? track->getAutomationNode() : nullptr;
        for (int32_t i = 0; automation && i < automation->countEvents(); ++i)
            if (MEvent* child = automation->getEventAt(i))
                add(child, 0, true);
        return true;
    }
    if (root_ && (event == reinterpret_cast<MEvent*>(root_->getTempoTrack()) ||
                  event == reinterpret_cast<MEvent*>(root_->getSignatureTrack())))
        hints |= 0x1;
    return eachChild(event, [&](MEvent* child) {
        const uint32_t marks = marksOf(child);
        const bool passes = passesFilter(child, PArrBrowseLink::classify(child, marks), kind);
        add(child, marks, passes);
    });
}

bool PArrInformer::acceptEntry(GTreeEntry* entry)
{
    if (!entry)
        return false;
    PArrBrowseLink* link = linkOf(entry);
    PArrBrowseLink* parent = linkOf(entry->getParent());
    if (filterKind_ == kNoFilter || !link || !parent)
        return true;
    return passesFilter(link->getObject(), link->getKind(), parent->getKind());
}

bool PArrInformer::passesFilter(const MEvent* object, uint32_t kind, uint32_t parentKind) const
{
    if (!object)
        return false;
    const int32_t choice = filterValue_ ? filterValue_->getValue() : 0;
    auto parentIs = [parentKind](uint32_t bit) { return int32_t(parentKind) < 0 || (parentKind & bit); };
    switch (filterKind_) {
    case kMidiFilter: {
        if (!parentIs(ArrInformerTreeL::kMidiPart) || !filterValue_)
            return true;
        switch (choice) {
        case 1: return (kind & ArrInformerTreeL::kNote) != 0;
        case 2: return (kind & ArrInformerTreeL::kController) != 0;
        case 3: return object->isClass<MMidiProgramChange>();
        case 4: return (kind & ArrInformerTreeL::kPolyPressure) != 0;
        case 5: return object->isClass<MMidiAfterTouch>();
        case 6: return object->isClass<MMidiPitchBend>();
        case 7: return object->isClass<MMidiSysex>();
        default: return true;
        }
    }
    case kAudioEventFilter:
        if (!parentIs(ArrInformerTreeL::kAudioEvent))
            return true;
        return choice == 1 ? kind == ArrInformerTreeL::kMarker : choice == 2 ? kind == ArrInformerTreeL::kRegion : true;
    case kMarkerTrackFilter:
        // Position markers against cycle markers.
        if (choice == 1)
            return !object->isClass<MRangeMarkerEvent>();
        if (choice == 2)
            return object->isClass<MRangeMarkerEvent>();
        return true;
    default: return true;
    }
}

void PArrInformer::refreshEntry(GTreeEntry* entry)
{
    ownEdit_ = true;
    entryChanged(entry, true, true);
}

void PArrInformer::update(CmObject* sender, int32_t code)
{
    if (sender && sender == root_.get()) {
        // An own edit has already refreshed what it changed: the next notice is skipped once.
        if (ownEdit_) {
            ownEdit_ = false;
            return;
        }
        if (GTree* tree = getTree(); tree && tree->getRoot())
            entryChanged(tree->getRoot(), true, true);
        return;
    }
    if (sender && filterValue_ && sender == filterValue_.get()) {
        // Visibility is asked as the views list their entries: they only need to list again.
        if (GTree* tree = getTree(); tree && tree->getRoot())
            for (int32_t i = 0; i < countViews(); ++i)
                getView(i)->update(tree->getRoot(), kRepaint | kRebuild);
        return;
    }
    if (auto* value = fCast<UValue>(sender); value && value->getValue() != 0) {
        switch (value->getTag()) {
        case kExpandAllTag:
        case kCollapseAllTag:
            if (auto* viewer = fCast<GTreeViewer>(getView(0)))
                viewer->expandAll(value->getTag() == kExpandAllTag);
            return;
        case kAddTag:
            // A new object under the listed folder, at the song position.
            if (auto* folder = fCast<GTreeViewer>(getView(1)); folder && folder->getCurrentFolder()) {
                TGTransport* transport = TGTransport::get();
                insertObject(folder->getCurrentFolder(),
                             transport ? transport->getPositionTime() : TTime(TTimeDomain::seconds(), 0.0));
            }
            return;
        default: break;
        }
    }
    GTreeInformer::update(sender, code);
}
