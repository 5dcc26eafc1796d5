// The signature command and the signature track's setSignature that builds it.
#include "engine/msignaturecommands.h"

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mlistaccessor.h"
#include "engine/mroot.h"
#include "engine/msignaturemap.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(MTimeSignatureCommand, 0)

namespace {

UTranslatableString gAddSignature("Add Signature");
UTranslatableString gModifySignature("Modify Signature");

MTimeSignatureEvent* signatureOf(CmIDLink* link)
{
    if (!link || !static_cast<CmObject*>(link)->isKindOf<MTimeSignatureEvent>())
        return nullptr;
    return static_cast<MTimeSignatureEvent*>(link);
}

} // namespace

MTimeSignatureCommand::MTimeSignatureCommand(MTimeSignatureEvent* event, MSignatureTrackNode* node,
                                             int16_t numerator, int16_t denominator, const int16_t* block)
    : numerator_(numerator), denominator_(denominator), node_(node), event_(event)
{
    if (!block)
        return;
    Block current{0, 0, 0, 0};
    if (event)
        event->getSubNumerators(current.data());
    const Block given{block[0], block[1], block[2], block[3]};
    if (!event || given != current)
        block_ = given;
}

void MTimeSignatureCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (events && event_)
        events->add(event_);
}

void MTimeSignatureCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || !event_ || !msignature::isValidSignature(numerator_, denominator_)) {
        setFlags(kUndoable, false);
        return;
    }
    const int16_t oldNumerator = event_->getNumerator();
    const int16_t oldDenominator = event_->getDenominator();

    if (MTimeSignatureEvent* next = signatureOf(event_->getNext())) {
        int64_t shift = -shift_;
        if (!shifted_) {
            const int64_t oldBar = msignature::barLength(oldNumerator, oldDenominator);
            const int64_t newBar = msignature::barLength(numerator_, denominator_);
            shift = (newBar - oldBar) * ((int64_t(next->getPosition()) - event_->getPosition()) / oldBar);
        }
        for (MTimeSignatureEvent* later = next; later && shift != 0; later = signatureOf(later->getNext())) {
            node_->extendRangeToEvent(later, true);
            later->setPosition(msignature::toTicks(int64_t(later->getPosition()) + shift));
            node_->extendRangeToEvent(later, true);
        }
        if (shift != 0)
            node_->setState(MDataNode::kIndexOutOfDate, true);
        shift_ = shift;
        shifted_ = true;
    }

    event_->setSignature(numerator_, denominator_);
    if (block_) {
        Block old;
        event_->getSubNumerators(old.data());
        event_->setSubNumerators(block_->data());
        block_ = old;
    }
    node_->extendRangeToEvent(event_, false);
    numerator_ = oldNumerator;
    denominator_ = oldDenominator;
}

// ---- The signature track's change ----

bool MSignatureTrackEvent::setSignature(int32_t position, int32_t numerator, int32_t denominator)
{
    // Checked before anything is built: a signature without a bar length never enters the track.
    if (!MTimeSignatureEvent().setSignature(numerator, denominator))
        return false;
    MRoot* root = getRoot();
    if (root && (root->getFlags() & MEvent::kOthersLocked))
        root = nullptr; // being destroyed (or never activated): no history to record into
    MSignatureTrackNode* node = getSignatureNode();
    MTimeSignatureEvent* nearest = nullptr;
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(root ? MAccessor::kRead : MAccessor::kWriteUnlocked));
        if (!accessor)
            return false;
        nearest = static_cast<MTimeSignatureEvent*>(accessor->findFirstAt(double(position)));
    }

    MCommand* command = nullptr;
    const char* title = nullptr;
    if (nearest && nearest->getPosition() == position) {
        command = new MTimeSignatureCommand(nearest, node, int16_t(numerator), int16_t(denominator));
        title = gModifySignature.getText();
    } else {
        auto* event = new MTimeSignatureEvent(position, int16_t(numerator), int16_t(denominator));
        // The command keeps the event only while it is outside the track, so a refused insertion
        // releases it rather than leaking it.
        command = new MInsertCommand(event, node);
        title = gAddSignature.getText();
    }
    if (root)
        command->execute(title, root);
    else
        command->performDirect();
    const bool ok = !(command->getFlags() & MCommand::kFailed);
    command->release();
    return ok;
}

// ---- Changes of the whole list ----

OX_REGISTER_CLASS(MSignatureListCommand, 0)

MSignatureListCommand::MSignatureListCommand(const MSignatureListCommand& other)
    : MCommand(other), node_(other.node_), entries_(other.entries_)
{
    for (const Entry& entry : entries_)
        if (!entry.inTrack)
            entry.event->retain();
}

MSignatureListCommand::~MSignatureListCommand() { releaseOutside(); }

void MSignatureListCommand::releaseOutside()
{
    if (!(getFlags() & kOwnsObjects))
        return;
    for (const Entry& entry : entries_)
        if (!entry.inTrack)
            entry.event->release();
}

void MSignatureListCommand::addMove(MTimeSignatureEvent* event, int32_t position)
{
    if (event)
        entries_.push_back({event, position, true, true});
}

void MSignatureListCommand::addRemoval(MTimeSignatureEvent* event)
{
    if (event)
        entries_.push_back({event, event->getPosition(), false, true});
}

void MSignatureListCommand::addInsertion(MTimeSignatureEvent* event)
{
    if (event)
        entries_.push_back({event, event->getPosition(), true, false});
}

void MSignatureListCommand::addChange(MTimeSignatureEvent* event, int16_t numerator, int16_t denominator)
{
    if (event && msignature::isValidSignature(numerator, denominator))
        entries_.push_back({event, event->getPosition(), true, true, numerator, denominator});
}

void MSignatureListCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (events)
        for (const Entry& entry : entries_)
            events->add(entry.event);
}

void MSignatureListCommand::doIt()
{
    MWriteAccess access(node_);
    if (!access || entries_.empty()) {
        setFlags(kUndoable, false);
        return;
    }
    // The plain list operations: the positions here are final, nothing else may shift.
    auto* list = static_cast<MListAccessor*>(access.get());
    std::vector<bool> wasIn(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        wasIn[i] = entry.inTrack;
        if (entry.inTrack && list->MListAccessor::remove(entry.event))
            entry.inTrack = false;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        const int32_t old = entry.event->getPosition();
        node_->extendRangeToEvent(entry.event, true);
        entry.event->setPosition(entry.position);
        node_->extendRangeToEvent(entry.event, true);
        entry.position = old;
        if (entry.denominator != 0) {
            const int16_t numerator = entry.event->getNumerator();
            const int16_t denominator = entry.event->getDenominator();
            entry.event->setSignature(entry.numerator, entry.denominator);
            entry.numerator = numerator;
            entry.denominator = denominator;
        }
        if (entry.present && !entry.inTrack && list->MListAccessor::insert(entry.event))
            entry.inTrack = true;
        entry.present = wasIn[i];
    }
    node_->setFlags(MDataNode::kEventsChanged);
    node_->setState(MDataNode::kIndexOutOfDate, true);
}
