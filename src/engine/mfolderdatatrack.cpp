// Folder lanes: building the merged blocks from the folder's tracks, keeping them current through
// the folder's changes, waiting for punch-out while a part inside records, and the walks over the
// folder's tracks, contexts and block candidates.
#include "engine/mfolderdatatrack.h"

#include <algorithm>
#include <cmath>

#include "devices/pportaddress.h"
#include "engine/commands/maccessor.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/mfolderdataeditmethods.h"
#include "engine/mfolderdataevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MFolderDataTrack, 0)

namespace {

// Deeper nesting than this can only come from a damaged tree.
constexpr int32_t kFolderDataTrackMaxDepth = 1000;

const char* folderName(MEditContext* context)
{
    MEvent* folder = context ? context->getEvent() : nullptr;
    return folder ? folder->getName() : nullptr;
}

} // namespace

MFolderDataTrack::MFolderDataTrack() = default;

MFolderDataTrack::MFolderDataTrack(MEditContext* folderContext)
    : MTrackEvent(new MListNode(folderName(folderContext), true),
                  new MTrack(folderContext ? folderContext->getRoot() : nullptr, PPortAddress())),
      context_(FRef<MEditContext>::retain(folderContext))
{
    getNode()->release();
    getTrack()->release();
    if (!context_)
        return;
    MTrackEvent* folder = getFolderTrack();
    if (folder) {
        folder->getAttributes().setObject(MFolderTrack::kDataId, this, FIntIDAttributeTable::kBorrowed, true);
        setLength(folder->getLength());
        setStart(folder->getStart());
    }
    setRoot(context_->getRoot());
    rebuild(true);
    if (folder)
        setParentNode(folder->getParentNode());
}

MFolderDataTrack::MFolderDataTrack(const MFolderDataTrack& other) : MTrackEvent(other), context_(other.context_) {}

MFolderDataTrack::~MFolderDataTrack()
{
    if (listening_)
        if (TGTransport* transport = TGTransport::get())
            transport->removeRecordListener(this);
    FMessenger::cancelMessages(this);
    if (context_) {
        // Only the track that the folder shows unlinks it; a copy never was linked.
        MTrackEvent* folder = getFolderTrack();
        if (folder) {
            FIntIDAttribute* entry = folder->getAttributes().find(MFolderTrack::kDataId);
            if (entry && entry->getObject() == this)
                folder->getAttributes().setObject(MFolderTrack::kDataId, nullptr, FIntIDAttributeTable::kBorrowed);
        }
    }
}

MFolderTrack* MFolderDataTrack::getFolderTrack() const
{
    MTrackEvent* track = context_ ? context_->getTrackEvent() : nullptr;
    return fCast<MFolderTrack>(track);
}

MEventEditMethods* MFolderDataTrack::getEditMethods() { return &MFolderDataEditMethods::getInstance(); }

int32_t MFolderDataTrack::handleMessage(FMessage& message)
{
    if (message.isName("Rebuild")) {
        rebuild(true);
        return 1;
    }
    return 0;
}

bool MFolderDataTrack::punchIn(double) { return true; }

// Called under the transport's lock: no model work here, the rebuild runs from the message loop.
bool MFolderDataTrack::punchOut(double)
{
    setRecordFlag(false);
    if (listening_) {
        if (TGTransport* transport = TGTransport::get())
            transport->removeRecordListener(this);
        listening_ = false;
    }
    FMessenger::postMessage(this, new FMessage("Rebuild"));
    return true;
}

void MFolderDataTrack::update(CmObject* sender, int32_t)
{
    if (!context_ || !sender)
        return;
    MRoot* root = context_->getRoot();
    if (root && sender == root->getTempoTrack()) {
        if (isTempoDependent())
            rebuild(true);
        return;
    }
    MDataNode* folderNode = context_->getNode();
    if (sender != folderNode || !root || !root->canEditSize())
        return;
    MDataNode* own = getNode();
    if (folderNode->isModified() && folderNode->getActivationCount() > 0 &&
        (folderNode->getFlags() & MDataNode::kTrackChanged)) {
        // A mute from the lane leaves only this mark: the blocks stay, their mute states follow.
        rebuild(!own || own->getFlags() != MDataNode::kMuteStatesOnly);
    } else if ((folderNode->getFlags() & MDataNode::kNameChanged) && own) {
        // The blocks show the folder's name.
        own->extendRange(0.0, getLength(), false);
    }
}

int32_t MFolderDataTrack::muteVote(const MEditCandidateList& candidates)
{
    int32_t vote = 0;
    for (int32_t i = 0; i < candidates.getCount(); ++i)
        if (MEvent* event = candidates.getEvent(i))
            vote += event->isMuted() ? 1 : -1;
    return vote;
}

void MFolderDataTrack::rebuild(bool full)
{
    if (isFrozen() || !context_)
        return;
    if (!full) {
        refreshMutes();
        return;
    }
    MFolderRanges ranges;
    ranges.reserve(10);
    setTrackFlags(kTempoDependent, false);
    MDataNode* folderNode = context_->getNode();
    if (!folderNode)
        return;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(folderNode->createAccessor(MAccessor::kRead));
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            if (!event->isTrack())
                continue;
            FRef<MEditContext> child = FRef<MEditContext>::adopt(new MEditContext(context_.get(), event));
            if (child->getDomain().isMusical())
                setTrackFlags(kTempoDependent, true);
            collectRanges(child.get(), ranges);
            if (isFrozen())
                break;
        }
    }
    if (isFrozen()) {
        // The blocks stay as they are until the recording ends.
        if (!listening_)
            if (TGTransport* transport = TGTransport::get()) {
                transport->addRecordListener(this);
                listening_ = true;
            }
        return;
    }
    MDataNode* own = getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(own ? own->createAccessor(MAccessor::kWrite) : nullptr);
    if (!accessor)
        return;
    accessor->removeAll();
    for (const auto& range : ranges) {
        auto* block = new MFolderDataEvent;
        block->setDataTrack(this);
        block->setStart(range->getStart());
        block->setLength(range->getEnd() - range->getStart());
        if (MEditCandidateList* candidates = range->takeCandidates()) {
            block->setCandidateList(candidates);
            if (muteVote(*candidates) > 0)
                block->setMuted(true);
        }
        if (!accessor->insert(block))
            block->release();
    }
}

void MFolderDataTrack::refreshMutes()
{
    MDataNode* own = getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(own ? own->createAccessor(MAccessor::kWrite) : nullptr);
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext()) {
        if (!event->isKindOf<MFolderDataEvent>())
            continue;
        MEditCandidateList* candidates = static_cast<MFolderDataEvent*>(event)->getCandidateList();
        if (!candidates)
            continue;
        event->setMuted(muteVote(*candidates) > 0);
        own->extendRangeToEvent(event, false);
    }
}

void MFolderDataTrack::collectRanges(MContext* context, MFolderRanges& ranges)
{
    MDataNode* node = context ? context->getNode() : nullptr;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext()) {
        if (event->isTrack()) {
            FRef<MEditContext> child = FRef<MEditContext>::adopt(new MEditContext(context, event));
            collectRanges(child.get(), ranges);
            if (isFrozen())
                return;
            continue;
        }
        if (event->hasRecordFlag()) {
            setRecordFlag(true);
            return;
        }
        if (event->isPointEvent())
            continue;
        const double s = context->getStartSeconds(event);
        const double e = context->getEndSeconds(event);
        MFolderRange* merged = nullptr;
        std::vector<size_t> absorbed;
        for (size_t i = 0; i < ranges.size(); ++i) {
            MFolderRange* r = ranges[i].get();
            const double overlap = (r->getEnd() < s || r->getStart() > e) ? -1.0
                                   : r->getStart() < s                    ? r->getEnd() - s
                                                                          : e - r->getStart();
            // Ranges that only touch the event stay apart.
            if (overlap <= 0.0)
                continue;
            const double d1 = std::fabs(r->getStart() - s);
            const double d2 = std::fabs(r->getEnd() - e);
            const bool contained = (r->getStart() >= s && r->getEnd() <= e) || (s >= r->getStart() && e <= r->getEnd());
            if (!contained && !(overlap > d1) && !(overlap > d2))
                continue;
            if (!merged) {
                r->setStart(std::min(r->getStart(), s));
                r->setEnd(std::max(r->getEnd(), e));
                r->getCandidates()->add(event, context);
                merged = r;
            } else {
                merged->setStart(std::min(merged->getStart(), r->getStart()));
                merged->setEnd(std::max(merged->getEnd(), r->getEnd()));
                merged->getCandidates()->takeFrom(*r->getCandidates());
                absorbed.push_back(i);
            }
        }
        if (!merged) {
            auto* candidates = new MEditCandidateList(MEditCandidateList::kHoldsContexts);
            candidates->add(event, context);
            ranges.push_back(std::make_unique<MFolderRange>(s, e, candidates));
        } else {
            for (auto it = absorbed.rbegin(); it != absorbed.rend(); ++it)
                ranges.erase(ranges.begin() + std::ptrdiff_t(*it));
        }
    }
}

MEditCandidateList* MFolderDataTrack::getCandidates(MContext* context, MEvent* event)
{
    MEvent* owner = context ? context->getEvent() : nullptr;
    if (!owner || !owner->isKindOf<MFolderDataTrack>() || !event || !event->isKindOf<MFolderDataEvent>())
        return nullptr;
    auto* block = static_cast<MFolderDataEvent*>(event);
    if (MEditCandidateList* list = block->getCandidateList())
        return list;
    auto* list = new MEditCandidateList(MEditCandidateList::kHoldsContexts);
    static_cast<MFolderDataTrack*>(owner)->collectCandidates(block, *list);
    block->setCandidateList(list);
    return list;
}

void MFolderDataTrack::collectCandidates(MFolderDataEvent* block, MEditCandidateList& list)
{
    MDataNode* folderNode = context_ ? context_->getNode() : nullptr;
    if (!block || !folderNode)
        return;
    const double from = block->getStart();
    const double to = from + block->getLength();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(folderNode->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (!event->isTrack())
            continue;
        FRef<MEditContext> child = FRef<MEditContext>::adopt(new MEditContext(context_.get(), event));
        collectCandidatesInWindow(child.get(), from, to, list);
    }
}

void MFolderDataTrack::collectCandidatesInWindow(MContext* context, double from, double to, MEditCandidateList& list)
{
    MDataNode* node = context ? context->getNode() : nullptr;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (event->isTrack()) {
            FRef<MEditContext> child = FRef<MEditContext>::adopt(new MEditContext(context, event));
            collectCandidatesInWindow(child.get(), from, to, list);
            continue;
        }
        if (event->isPointEvent())
            continue;
        const double s = context->getStartSeconds(event);
        const double e = context->getEndSeconds(event);
        if (from <= s && s < to && from < e && e <= to)
            list.add(event, context);
    }
}

void MFolderDataTrack::collectTracks(std::vector<MTrackEvent*>& tracks)
{
    if (context_)
        collectTracksOf(context_->getNode(), tracks, 0);
}

void MFolderDataTrack::collectTracksOf(MDataNode* node, std::vector<MTrackEvent*>& tracks, int32_t depth)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node && depth < kFolderDataTrackMaxDepth ? node->createAccessor(MAccessor::kRead) : nullptr);
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        // The tracks of a node come first; its other events end the visit.
        if (!event->isTrack())
            return;
        tracks.push_back(static_cast<MTrackEvent*>(event));
        collectTracksOf(event->getNode(), tracks, depth + 1);
    }
}

void MFolderDataTrack::collectContexts(MEditContextList& contexts)
{
    if (context_)
        collectContextsOf(context_.get(), contexts, 0);
}

void MFolderDataTrack::collectContextsOf(MContext* holder, MEditContextList& contexts, int32_t depth)
{
    MDataNode* node = holder->getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node && depth < kFolderDataTrackMaxDepth ? node->createAccessor(MAccessor::kRead) : nullptr);
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (!event->isTrack())
            return;
        auto* child = new MEditContext(holder, event);
        contexts.emplace_back(child);
        collectContextsOf(child, contexts, depth + 1);
    }
}
