// The engine root's editing services across a whole project: unique names, track numbering and
// collection, the shared "Record" step, editor marking, purging tracks and event walks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meventwalk.h"
#include "engine/mplayer.h"
#include "engine/mroot.h"
#include "engine/mrootmarkerdevice.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

namespace {

UTranslatableString gRecord("Record");

// The candidate buffer of a unique name, with its terminating zero.
constexpr size_t kNameBuffer = 128;

class SameClass : public CmObjectPredicate {
public:
    explicit SameClass(const char* name) : name_(name) {}
    bool accept(CmObject* object) override { return object->isClass(name_); }

private:
    const char* name_;
};

class AnyObject : public CmObjectPredicate {
public:
    bool accept(CmObject*) override { return true; }
};

// "<base> NN", the base cut (never inside a UTF-8 sequence) so that the whole fits the buffer.
std::string numberedName(const std::string& base, int32_t number)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " %02d", int(number));
    const size_t room = kNameBuffer - 1 - std::char_traits<char>::length(suffix);
    size_t cut = std::min(base.size(), room);
    while (cut > 0 && cut < base.size() && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
        --cut;
    return base.substr(0, cut) + suffix;
}

// Clears the editor mark of every node it meets.
class ClearEditorMarks : public MEventVisitor {
public:
    int32_t visit(MEvent* event, MContext*) override
    {
        MDataNode* node = event->getNode();
        if (!node)
            return kSkip;
        node->setState(MDataNode::kOpenInEditor, false);
        return kDescend;
    }
};

// Accepts the history entries that refer to tracks being purged. A macro of several commands
// loses the ones that touch them and is accepted only once it has none left; the commands taken
// out are kept here until the purge is over.
class PurgeTest : public GActionFilter {
public:
    PurgeTest(const CmLinkedList& nodes, const CmLinkedList& events) : nodes_(nodes), events_(events) {}
    ~PurgeTest() override
    {
        for (int32_t i = 0; i < extracted_.getCount(); ++i)
            extracted_.at(i)->release();
    }

    bool matches(GAction* action) override
    {
        CmObject* object = action->getObject("Command");
        if (!object || !object->isKindOf<MCommand>())
            return false;
        if (object->isKindOf<MMacroCommand>()) {
            auto* macro = static_cast<MMacroCommand*>(object);
            if (macro->countCommands() > 1) {
                for (int32_t i = 0; i < nodes_.getCount(); ++i)
                    macro->extractCommandsTouching(static_cast<MDataNode*>(nodes_.at(i)), nullptr, &extracted_);
                for (int32_t i = 0; i < events_.getCount(); ++i)
                    macro->extractCommandsTouching(nullptr, static_cast<MEvent*>(events_.at(i)), &extracted_);
                return macro->isEmpty();
            }
        }
        CmLinkedList nodes;
        CmLinkedList events;
        static_cast<MCommand*>(object)->collectObjects(&nodes, &events);
        for (int32_t i = 0; i < nodes.getCount(); ++i)
            if (nodes_.containsObject(nodes.at(i)))
                return true;
        for (int32_t i = 0; i < events.getCount(); ++i)
            if (events_.containsObject(events.at(i)))
                return true;
        return false;
    }

private:
    const CmLinkedList& nodes_;
    const CmLinkedList& events_;
    CmLinkedList extracted_; // each holds one reference
};

void addOnce(CmLinkedList& list, CmObject* object)
{
    if (object && !list.containsObject(object))
        list.add(object);
}

} // namespace

// ---- Names, numbers and tracks ----

void MRoot::makeUniqueName(MEvent* event)
{
    if (!event || event == this || MRootMarkerDevice::isMarkerTrack(event))
        return;
    SameClass sameClass(event->getClassName());
    CmLinkedList kin;
    collectEvents(sameClass, kin, true);
    const std::string base = event->getName() ? event->getName() : "";
    int32_t number = kin.getCount() + 1;
    std::string candidate = numberedName(base, number);
    for (;;) {
        int32_t equal = 0;
        for (int32_t i = 0; i < kin.getCount(); ++i) {
            const char* name = static_cast<MEvent*>(kin.at(i))->getName();
            if (name && candidate == name)
                ++equal;
        }
        if (equal == 0)
            break;
        number += equal;
        candidate = numberedName(base, number);
    }
    event->setName(candidate.c_str());
}

int32_t MRoot::renumberTracks()
{
    std::vector<MTrackEvent*> tracks;
    MGroupEvent::collectTracks(tracks, true);
    int32_t number = 1;
    for (MTrackEvent* event : tracks) {
        // An automation track reaches the channel of the track it automates: a number of its own
        // would become that channel's id.
        if (event->isAutomationTrack())
            continue;
        if (MTrack* track = event->getTrack())
            track->setNumber(number++);
    }
    return number;
}

void MRoot::collectTracks(std::vector<MTrackEvent*>& tracks, bool deep)
{
    MGroupEvent::collectTracks(tracks, deep);
    if (tempoTrack_)
        tracks.push_back(tempoTrack_.get());
    if (signatureTrack_)
        tracks.push_back(signatureTrack_.get());
    MTrackEvent* marker = markerDevice_ ? markerDevice_->getMarkerTrack() : nullptr;
    if (marker && !marker->getParentNode())
        tracks.push_back(marker);
}

// ---- The shared recording step ----

MMacroCommand* MRoot::beginRecordMacro()
{
    if (recordMacro_) {
        recordMacro_->retain();
        return recordMacro_;
    }
    recordMacro_ = new MMacroCommand;
    // What the recorders add has been performed already, so the macro is done from the start.
    recordMacro_->setState(MCommand::kDone);
    return recordMacro_;
}

void MRoot::endRecordMacro(MMacroCommand* macro)
{
    if (!macro)
        return;
    if (macro != recordMacro_ || macro->getRetainCount() > 1) {
        macro->release();
        return;
    }
    // The last recorder of the take.
    if (!macro->isEmpty())
        macro->addPerformed(gRecord.getText(), this, false);
    recordMacro_ = nullptr;
    macro->release();
}

// ---- Editor marking ----

bool MRoot::setEditorMarking(bool on, CmContainer& contexts)
{
    const bool changed = on != isEditorMarking();
    // A player that sees the switch on must find the marks already set (release / acquire), so
    // switching off comes before clearing the marks and switching on after setting them.
    if (!on)
        editorMarking_.store(false, std::memory_order_release);
    ClearEditorMarks clear;
    visitEvents(clear, false, false);
    if (on) {
        for (int32_t i = 0; i < contexts.getCount(); ++i) {
            CmObject* object = contexts.at(i);
            if (!object || !object->isKindOf<MContext>())
                continue;
            if (MDataNode* node = static_cast<MContext*>(object)->getNode())
                node->setState(MDataNode::kOpenInEditor, true);
        }
        editorMarking_.store(true, std::memory_order_release);
    }
    // The audio player prepares far ahead: what it prepared under the old switch must go.
    if (changed)
        if (MPlayer* player = MPlayer::getAudioPlayer())
            player->invalidateAll();
    return changed;
}

// ---- Purging tracks ----

void MRoot::purgeTracks(const std::vector<MTrackEvent*>& tracks)
{
    // What the history may refer to: the tracks, their nodes and, so that no entry is left to
    // reach into content that goes with them, every event and node below them.
    CmLinkedList nodes;
    CmLinkedList events;
    for (MTrackEvent* track : tracks) {
        if (!track)
            continue;
        addOnce(events, track);
        addOnce(nodes, track->getNode());
        AnyObject any;
        CmLinkedList below;
        track->collectEvents(any, below, true);
        for (int32_t i = 0; i < below.getCount(); ++i) {
            auto* event = static_cast<MEvent*>(below.at(i));
            addOnce(events, event);
            addOnce(nodes, event->getNode());
        }
    }

    std::vector<GAction*> removed;
    {
        PurgeTest test(nodes, events);
        if (GActionProcessor* processor = actionProcessor_.get()) {
            const bool enabled = processor->isEnabled();
            processor->setEnabled(false, false);
            while (GAction* action = processor->findAction(test)) {
                action->retain();
                removed.push_back(action);
                if (!processor->removeAction(action))
                    break; // a processor that cannot remove it would find it again
            }
            if (enabled)
                processor->setEnabled(true, true);
        }

        // The removals below are no edits of their own: their node changes are dropped.
        const bool locked = getFlags() & kOthersLocked;
        setFlag(kOthersLocked, true);
        for (MTrackEvent* track : tracks) {
            if (!track)
                continue;
            track->retain();
            if (MDataNode* parent = track->getParentNode()) {
                auto* command = new MRemoveTrackCommand(track, parent);
                command->performDirect();
                command->release();
            }
            track->release();
        }
        setFlag(kOthersLocked, locked);
        if (MDataNode* node = getNode()) {
            node->setFlags(MDataNode::kEventsChanged);
            node->changed(1);
        }
    }
    for (GAction* action : removed)
        action->release();
}

// ---- Event walks ----

bool MRoot::visitEvents(MEventVisitor& visitor, bool withContexts, bool specialTracks)
{
    FRef<MContext> owned = FRef<MContext>::adopt(withContexts ? new MContext(this) : nullptr);
    MContext* context = owned.get();
    bool result = walkNodeEvents(getNode(), context, visitor);
    if (result && specialTracks) {
        MTrackEvent* marker = markerDevice_ ? markerDevice_->getMarkerTrack() : nullptr;
        MEvent* special[] = {tempoTrack_.get(), signatureTrack_.get(),
                             marker && !marker->getParentNode() ? marker : nullptr};
        for (MEvent* event : special)
            if (event && !(result = walkEvent(event, context, visitor)))
                break;
    }
    return result;
}

int32_t MRoot::sendEditMessage(FMessage& message)
{
    FRef<MContext> context = FRef<MContext>::adopt(new MContext(this));
    return handleEditMessage(message, context.get());
}
