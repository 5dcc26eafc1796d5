// The logical preset's default actions and its global holder.
#include "midi/mlogicalpreset.h"

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "frame/base/fclass.h"
#include "midi/mmidievent.h"
#include "midi/mmiditrackevent.h"

OX_REGISTER_CLASS(MLogicalPreset, 0)

namespace {
FRef<MLogicalPreset> gCurrent;
}

void MLogicalPreset::prepare(MCommandBuilder& builder, MDataNode* source, MContext* context, MDataNode* target)
{
    builder_ = &builder;
    source_ = source;
    context_ = context;
    target_ = target;
}

bool MLogicalPreset::matches(const MMidiEvent&) const { return false; }

void MLogicalPreset::processEvent(MMidiEvent& event)
{
    if (!builder_ || !matches(event))
        return;
    auto copyToTarget = [&] {
        if (!target_)
            return;
        auto* copy = static_cast<MEvent*>(event.clone());
        copy->setSelected(false);
        builder_->addCommand(new MInsertCommand(copy, target_));
    };
    switch (function_) {
    case kDelete: builder_->addCommand(new MRemoveCommand(&event, source_)); break;
    case kCopy: copyToTarget(); break;
    case kExtract:
        copyToTarget();
        builder_->addCommand(new MRemoveCommand(&event, source_));
        break;
    case kSelect: event.setSelected(true); break;
    default: transform(event); break;
    }
}

MLogicalPreset::TrackTable& MLogicalPreset::makeTrackTable()
{
    if (!trackTable_)
        trackTable_ = std::make_unique<TrackTable>();
    return *trackTable_;
}

MLogicalPreset& MLogicalPreset::current()
{
    if (!gCurrent)
        gCurrent = fAdopt(new MLogicalPreset);
    return *gCurrent;
}

void MLogicalPreset::setCurrent(MLogicalPreset* preset) { gCurrent = FRef<MLogicalPreset>::retain(preset); }
