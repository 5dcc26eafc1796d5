// Audio clips: the history of destructive edits: its records and their positions, clearing it with
// the undo steps that only edited this clip, and rebuilding a clip from its source file.
#include <algorithm>

#include "audio/clips/paimage.h"
#include "audio/clips/paudioclip.h"
#include "audio/clips/paudiocommand.h"
#include "audio/clips/paudioeditdata.h"
#include "audio/clips/pcommandactions.h"
#include "audiofile/audiofile.h"
#include "audiofile/cluster/audiocluster.h"
#include "collect/cmlinkedlist.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "media/ppool.h"

PAudioEditData* PAudioClip::getEditAt(int32_t index) const
{
    return index >= 0 && index < countEdits() ? history_[size_t(index)].get() : nullptr;
}

void PAudioClip::appendEdit(PAudioCommand* command)
{
    if (command)
        history_.push_back(FRef<PAudioEditData>::adopt(new PAudioEditData(command)));
}

void PAudioClip::removeEditOf(PAudioCommand* command)
{
    auto it = std::find_if(history_.begin(), history_.end(),
                           [command](const auto& record) { return record->getCommand() == command; });
    if (it != history_.end())
        history_.erase(it);
}

void PAudioClip::updateEditPositions()
{
    for (const auto& record : history_)
        if (PAudioCommand* command = record->getCommand())
            record->setPosition(command->getStartFrame());
    // Each older edit follows the material that newer edits inserted or removed in front of it.
    for (size_t newer = 0; newer < history_.size(); ++newer) {
        PAudioCommand* command = history_[newer]->getCommand();
        if (!command || command->getInsertedFrames() == 0 || command->isInPlace())
            continue;
        const int64_t at = history_[newer]->getPosition();
        for (size_t older = 0; older < newer; ++older)
            if (history_[older]->getPosition() > at)
                history_[older]->setPosition(history_[older]->getPosition() + command->getInsertedFrames());
    }
}

namespace {
// Whether the command (or the macro that holds it) edits material other than the clip's.
bool editsOthers(MCommand* command, const PAudioClip* clip)
{
    CmLinkedList events;
    command->collectObjects(nullptr, &events);
    for (int32_t i = 0; i < events.getCount(); ++i) {
        auto* event = fCast<MEvent>(events.at(i));
        if (event && event->getParentNode() != clip)
            return true;
    }
    return false;
}
} // namespace

void PAudioClip::clearEditHistory()
{
    if (history_.empty())
        return;
    GActionProcessorBase* processor = pcommandactions::processorOf(getRoot());
    const bool wasEnabled = processor && processor->isEnabled();
    if (processor)
        processor->setEnabled(false, false);
    for (const auto& record : history_) {
        PAudioCommand* edit = record->getCommand();
        if (!edit || !processor)
            continue;
        pcommandactions::CommandFilter carriesEdit([edit](MCommand* command) {
            auto* macro = fCast<MMacroCommand>(command);
            return command == edit || (macro && macro->containsCommand(edit));
        });
        GAction* action = processor->findTopLevelAction(carriesEdit);
        MCommand* command = pcommandactions::commandOf(action);
        if (action && command && !editsOthers(command, this))
            (void)processor->removeAction(action);
    }
    if (processor && wasEnabled)
        processor->setEnabled(true, true);
    history_.clear();
    setFlags(kHistoryChanged);
}

bool PAudioClip::canRemoveEdit(PAudioEditData* record) const
{
    PAudioCommand* command = record ? record->getCommand() : nullptr;
    if (!command)
        return false;
    if (command->getInsertedFrames() == 0 || command->isInPlace())
        return true;
    return !history_.empty() && history_.back().get() == record;
}

bool PAudioClip::canModifyEdit(PAudioEditData* record) const
{
    PAudioCommand* command = record ? record->getCommand() : nullptr;
    if (!command || !command->isKindOf("PAudioProcessCommand"))
        return false;
    return command->getInsertedFrames() == 0 || command->isInPlace() ||
           (!history_.empty() && history_.back().get() == record);
}

bool PAudioClip::modifyEdit(PAudioEditData*, CmObject*) { return false; }

bool PAudioClip::canReconstruct()
{
    if (getStatus() == kAvailable || history_.empty() || !cluster_)
        return false;
    AudioStream* source = cluster_->getMainStream();
    if (!source || !source->isValid())
        return false;
    return std::all_of(history_.begin(), history_.end(), [](const auto& record) {
        return record->getCommand() && record->getCommand()->canReapply();
    });
}

bool PAudioClip::reconstruct()
{
    if (!canReconstruct())
        return false;
    dropImage();
    cluster_ = FRef<AudioCluster>::adopt(new AudioCluster(cluster_->getMainStream()));
    std::vector<FRef<PAudioCommand>> commands;
    for (const auto& record : history_) {
        commands.push_back(FRef<PAudioCommand>::retain(record->getCommand()));
        commands.back()->discardUndoData();
    }
    history_.clear();
    for (const auto& command : commands) {
        command->setClip(this);
        command->performDirect();
    }
    setImage(FRef<PAudioImage>::adopt(new PAudioImage(cluster_.get(), nullptr, false)).get());
    (void)image_->requestWork(PAudioImage::kBuild);
    if (getPool())
        getPool()->setModified();
    resetStatus();
    (void)getStatus();
    return true;
}

void PAudioClip::adoptHistory(std::vector<FRef<PAudioEditData>>& records)
{
    history_.clear();
    // A record without its command can neither be shown nor performed again: damaged data.
    for (auto& record : records)
        if (record && record->getCommand()) {
            record->getCommand()->setClip(this);
            history_.push_back(record);
        }
    updateEditPositions();
}
