// The tempo and function commands of one tempo event, and the tempo track's setTempo that builds them.
#include "engine/mtempocommands.h"

#include <cmath>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mroot.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"

OX_REGISTER_CLASS(MSetTempoCommand, 0)
OX_REGISTER_CLASS(MTempoTypeCommand, 0)

namespace {

UTranslatableString gSetTempo("Set Tempo");

constexpr double kSamePosition = 0.0001; // ticks
constexpr double kSameTempo = 0.0001;    // BPM

bool nearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

} // namespace

// ---- MSetTempoCommand ----

MSetTempoCommand::MSetTempoCommand(MTempoEvent* event, MTempoTrackNode* node, float bpm)
    : event_(event), node_(node), bpm_(bpm == 0.0f ? 0.0f : mtempo::clampBpm(bpm))
{
    // 0 marks the class factory's empty command; a do clamps whatever it applies.
}

void MSetTempoCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MSetTempoCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    const float old = event_->getTempo();
    MWriteAccess access(node_);
    if (!access) {
        setFlags(kUndoable, false);
        return;
    }
    event_->setTempo(bpm_);
    node_->extendRangeToEvent(event_, false);
    bpm_ = old;
    // Closing the accessor recomputes the times of the map and announces the change.
}

// ---- MTempoTypeCommand ----

void MTempoTypeCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MTempoTypeCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t old = event_->getFunction();
    MWriteAccess access(node_);
    if (!access || !event_->setFunction(function_)) {
        setFlags(kUndoable, false);
        return;
    }
    node_->extendRangeToEvent(event_, false);
    function_ = old;
}

// ---- The tempo track's change ----

bool MTempoTrackEvent::setTempo(double position, float bpm, int32_t function)
{
    bpm = mtempo::clampBpm(bpm);
    MRoot* root = getRoot();
    if (root && (root->getFlags() & MEvent::kOthersLocked))
        root = nullptr; // being destroyed (or never activated): no history to record into
    MTempoTrackNode* node = getTempoNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(root ? MAccessor::kRead : MAccessor::kWriteUnlocked));
    if (!accessor)
        return false;
    auto* nearest = static_cast<MTempoEvent*>(accessor->findFirstAt(position));
    if (root)
        accessor.reset();

    MCommand* command = nullptr;
    if (nearest && nearlyEqual(nearest->getStart(), position, kSamePosition)) {
        if (!root) {
            if (!nearest->setFunction(function))
                return false;
            nearest->setTempo(bpm);
            node->extendRangeToEvent(nearest, false);
            return true; // the accessor's release recomputes the times
        }
        MCommand* tempo = nullptr;
        if (!nearlyEqual(nearest->getTempo(), bpm, kSameTempo))
            tempo = new MSetTempoCommand(nearest, node, bpm);
        MCommand* type = nullptr;
        if (nearest->getFunction() != function)
            type = new MTempoTypeCommand(nearest, node, function);
        if (tempo && type) {
            auto* macro = new MMacroCommand;
            macro->addCommand(tempo);
            macro->addCommand(type);
            command = macro;
        } else {
            command = tempo ? tempo : type;
        }
    } else {
        auto* event = new MTempoEvent(position, bpm, function);
        if (!root) {
            if (accessor->insert(event))
                return true;
            event->release();
            return false;
        }
        command = new MInsertCommand(event, node);
    }
    if (!command)
        return false;
    command->execute(gSetTempo.getText(), root);
    command->release();
    return true;
}
