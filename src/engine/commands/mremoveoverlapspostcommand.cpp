// Overlap removal: the neighbours of the edited events (or the events in a range) are shortened,
// cut in two or removed so that the edited events lie on free ground.
#include "engine/commands/mremoveoverlapspostcommand.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mroot.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(MRemoveOverlapsPostCommand, 0)

namespace {

// Beyond any real arrangement (120 hours), not the largest double.
constexpr double kHullStart = 432000.0;

} // namespace

MRemoveOverlapsPostCommand::MRemoveOverlapsPostCommand(MContext* context, double rangeStart, double rangeLength)
    : context_(FRef<MContext>::retain(context)), rangeStart_(rangeStart), rangeLength_(rangeLength)
{
}

MRemoveOverlapsPostCommand::MRemoveOverlapsPostCommand(MContext* context, MEvent* event)
    : context_(FRef<MContext>::retain(context))
{
    addEvent(event);
}

MRemoveOverlapsPostCommand::MRemoveOverlapsPostCommand(const MRemoveOverlapsPostCommand& other)
    : MMacroCommand(other), context_(other.context_), rangeStart_(other.rangeStart_),
      rangeLength_(other.rangeLength_)
{
    for (int32_t i = 0; i < other.events_.getCount(); ++i)
        events_.add(other.events_.at(i));
}

MRemoveOverlapsPostCommand::~MRemoveOverlapsPostCommand() = default;

void MRemoveOverlapsPostCommand::addEvent(MEvent* event)
{
    if (event)
        events_.add(event);
}

void MRemoveOverlapsPostCommand::doIt()
{
    if (getState() == kNew && context_) {
        if (events_.getCount() > 0)
            gatherAroundEvents();
        else
            gatherInRange();
        events_.removeAll();
        context_ = nullptr;
    }
    MMacroCommand::doIt();
}

void MRemoveOverlapsPostCommand::gatherAroundEvents()
{
    double lo = kHullStart;
    double hi = 0.0;
    for (int32_t i = 0; i < events_.getCount(); ++i) {
        auto* edited = static_cast<MEvent*>(events_.at(i));
        const double start = context_->getStartSeconds(edited);
        const double length = context_->getLengthSeconds(edited);
        if (start < lo)
            lo = start;
        if (start + length > hi)
            hi = start + length;
    }
    MDataNode* node = context_->getNode();
    MAccessor* accessor = lo < hi && node ? node->createAccessor(MAccessor::kRead) : nullptr;
    if (!accessor)
        return;

    // The neighbours are chosen under the read lock and cut after it: cutting copies events.
    struct Neighbour {
        MEvent* event;
        double start;
        double end;
    };
    std::vector<Neighbour> neighbours;
    FMessage keep("Should Keep Overlaps");
    keep.setObject("Others", &events_, false);
    while (MEvent* other = accessor->getNext()) {
        if (events_.containsObject(other))
            continue;
        if (other->handleMessage(keep) == 1)
            continue;
        const double start = context_->getStartSeconds(other);
        if (start > hi)
            break; // sorted by start: nothing later can overlap
        const double end = context_->getEndSeconds(other);
        if (end < lo)
            continue;
        neighbours.push_back({other, start, end});
    }
    accessor->release();
    for (const Neighbour& neighbour : neighbours)
        gatherNeighbour(neighbour.event, neighbour.start, neighbour.end);
}

namespace {

// The stretch ps..pe of the event x (xs..xe) as a new event (one reference for the caller); null
// when a cut fails.
MEvent* cutPiece(MEvent* x, const MContext* context, double xs, double xe, double ps, double pe)
{
    MEvent* rest = nullptr;
    if (ps > xs) {
        MEvent* before = nullptr;
        if (!mSplitEvent(x, context, ps, &before, &rest))
            return nullptr;
        before->release();
    }
    if (pe >= xe)
        return rest;
    MEvent* piece = nullptr;
    MEvent* after = nullptr;
    const bool cut = mSplitEvent(rest ? rest : x, context, pe, &piece, &after);
    if (rest)
        rest->release();
    if (!cut)
        return nullptr;
    after->release();
    return piece;
}

} // namespace

void MRemoveOverlapsPostCommand::gatherNeighbour(MEvent* x, double xs, double xe)
{
    // The neighbour keeps what no edited event covers: several edited events over one neighbour
    // cut it once, by the union of their spans.
    std::vector<std::pair<double, double>> covers;
    for (int32_t i = 0; i < events_.getCount(); ++i) {
        auto* edited = static_cast<MEvent*>(events_.at(i));
        const double os = context_->getStartSeconds(edited);
        const double oe = context_->getEndSeconds(edited);
        const bool covered = xs == xe ? (os <= xs && xs <= oe) : (os < xe && oe > xs);
        if (covered)
            covers.emplace_back(os, oe);
    }
    if (covers.empty())
        return;
    std::sort(covers.begin(), covers.end());
    std::vector<std::pair<double, double>> pieces;
    double cursor = xs;
    for (const auto& [os, oe] : covers) {
        if (os > cursor)
            pieces.emplace_back(cursor, os);
        cursor = std::max(cursor, oe);
    }
    if (cursor < xe)
        pieces.emplace_back(cursor, xe);

    MDataNode* node = context_->getNode();
    if (pieces.empty()) {
        addCommand(new MRemoveCommand(x, node));
    } else if (pieces.size() == 1 && pieces[0].first == xs) {
        addCommand(new MSizeEndCommand(x, context_.get(), context_->fromSeconds(pieces[0].second), nullptr));
    } else if (pieces.size() == 1 && pieces[0].second == xe) {
        addCommand(new MSizeStartCommand(x, context_.get(), context_->fromSeconds(pieces[0].first)));
    } else {
        // Stretches on both sides of an edited event: the neighbour is replaced by its pieces.
        std::vector<MEvent*> made;
        for (const auto& [ps, pe] : pieces) {
            MEvent* piece = cutPiece(x, context_.get(), xs, xe, ps, pe);
            if (!piece) {
                for (MEvent* undone : made)
                    undone->release();
                return;
            }
            made.push_back(piece);
        }
        for (MEvent* piece : made)
            addCommand(new MInsertCommand(piece, node));
        addCommand(new MRemoveCommand(x, node));
    }
}

// Clears the range in the context's node: events inside it go, events reaching into it keep the
// part outside, events spanning it are cut in two. The commands are gathered by a builder
// writing into this command (shuffle off), which appends its post commands when it goes.
void MRemoveOverlapsPostCommand::gatherInRange()
{
    MDataNode* node = context_->getNode();
    const double start = rangeStart_;
    const double end = rangeStart_ + rangeLength_;
    if (rangeLength_ <= 0.0 || !node)
        return;
    std::vector<MEvent*> overlapping;
    if (MAccessor* accessor = node->createAccessor(MAccessor::kRead)) {
        while (MEvent* event = accessor->getNext()) {
            if (!event->isEditable())
                continue;
            const double es = context_->getStartSeconds(event);
            if (es >= end)
                break;
            if (context_->getEndSeconds(event) > start)
                overlapping.push_back(event);
        }
        accessor->release();
    }
    MCommandBuilder builder(context_->getRoot(), this, false);
    for (MEvent* event : overlapping) {
        const double es = context_->getStartSeconds(event);
        const double ee = context_->getEndSeconds(event);
        if (es >= start && ee <= end) {
            builder.removeEvent(event, context_.get(), false);
            continue;
        }
        MEvent* before = nullptr;
        MEvent* after = nullptr;
        MEvent* spare = nullptr;
        if (es < start)
            mSplitEvent(event, context_.get(), start, &before, &spare);
        if (spare)
            spare->release();
        spare = nullptr;
        if (ee > end)
            mSplitEvent(event, context_.get(), end, &spare, &after);
        if (spare)
            spare->release();
        if (!before && !after)
            continue;
        auto* replace = new MReplaceCommand(node, event, before);
        if (after)
            replace->addInserted(after);
        builder.addCommand(replace);
    }
}
