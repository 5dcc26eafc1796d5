// The event viewer's clipboard commands and edit locks for selected events: delete, cut, copy, paste
// and paste time, lock and unlock; each edit is one undoable step.
#include <algorithm>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/mmutecommand.h"
#include "engine/mcontext.h"
#include "engine/meditcandidatelist.h"
#include "engine/mevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/uclipboard.h"
#include "timeedit/editors/meditcommandtexts.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/pparamdialog.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimesnapper.h"

namespace {

class EditableTest : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override
    {
        auto* event = fCast<MEvent>(object);
        return event && event->canEditOthers();
    }
};

class CopyableTest : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override
    {
        auto* event = fCast<MEvent>(object);
        return event && event->canDuplicate();
    }
};

} // namespace

int32_t MEventViewer::deleteEvents(GAction& action, bool query)
{
    PTimeSnapper* snapper = getSnapper();
    const bool shuffle = snapper && snapper->isShuffle();
    if (CmObject* object = action.getObject("Object")) {
        if (query)
            return -1;
        // The erase tool's one event: the tool's action performs the removal.
        auto* event = fCast<MEvent>(object);
        MContext* context = event && event->canEditOthers() ? findContextFor(event) : nullptr;
        if (context) {
            MCommandBuilder builder(getEvent(), nullptr, shuffle);
            builder.removeEvent(event, context, false);
            builder.attachToAction(&action, meditText::deleteEvents.getText());
            if (GSelection* selection = getSelection())
                selection->remove(event);
            return 1;
        }
    }
    if (query) {
        EditableTest editable;
        return hasEventsFor(true, &editable) ? 1 : 0;
    }
    MEditCandidateList list;
    if (!collectSelection(list))
        return 0;
    MCommandBuilder builder(getEvent(), nullptr, shuffle);
    for (int32_t i = 0; i < list.getCount(); ++i) {
        MEvent* event = list.getEvent(i);
        MContext* context = list.getContext(i);
        if (!context || !event->canEditOthers())
            continue;
        selectEvent(event, false);
        builder.removeEvent(event, context, false);
    }
    return builder.commitWithAction(&action, meditText::deleteEvents.getText()) ? 1 : 0;
}

int32_t MEventViewer::cutEvents(GAction& action, bool query)
{
    if (query)
        return deleteEvents(action, true);
    return copyEvents(action, false) == 1 ? deleteEvents(action, false) : 0;
}

int32_t MEventViewer::copyEvents(GAction&, bool query)
{
    if (query) {
        CopyableTest copyable;
        return hasEventsFor(true, &copyable) ? 1 : 0;
    }
    FRef<MTransferMatrix> matrix = fAdopt(copySelectionToMatrix(getSelection()));
    if (!matrix)
        return 0;
    UClipboard& clipboard = UClipboard::instance();
    clipboard.removeAll();
    clipboard.addObject(matrix.get());
    return 1;
}

int32_t MEventViewer::pasteEvents(GAction& action, bool pasteTime, bool query, bool keepPositions)
{
    PTimeEditController* controller = getTimeEditController();
    double seconds = controller ? controller->getCursorTime().getSeconds() : 0.0;
    // Pasted inside the edited range.
    if (auto* unit = fCast<PEditUnitController>(getUnitController())) {
        TTime limit(TTimeDomain::seconds(), 0.0);
        if (unit->getRangeStart(limit))
            seconds = std::max(seconds, limit.getSeconds());
        if (unit->getRangeEnd(limit))
            seconds = std::min(seconds, limit.getSeconds());
    }
    return pasteClipboard(getSelection(), seconds, &action, pasteTime, query, keepPositions, nullptr);
}

bool MEventViewer::askLockMask(int32_t& mask) { return PParamDialog::runLockDialog(mask); }

int32_t MEventViewer::lockEvents(GAction& action, bool lock, bool query)
{
    if (query)
        return hasEventsFor(true, nullptr) ? 1 : 0;
    MEditCandidateList list;
    collectSelection(list);
    int32_t mask = 0;
    if (lock) {
        for (int32_t i = 0; i < list.getCount(); ++i)
            mask |= MEditLockCommand::getLocks(list.getEvent(i));
        if (list.getCount() > 0 && !askLockMask(mask))
            return -1;
    }
    MCommandBuilder builder(getEvent(), nullptr, false);
    for (int32_t i = 0; i < list.getCount(); ++i)
        if (MContext* context = list.getContext(i))
            builder.addCommand(new MEditLockCommand(list.getEvent(i), context->getNode(), uint16_t(mask)));
    builder.commitWithAction(&action, (lock ? meditText::lockEvents : meditText::unlockEvents).getText());
    return 1;
}
