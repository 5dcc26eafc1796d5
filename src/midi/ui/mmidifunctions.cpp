// The MIDI functions' dispatcher: the candidate parts, the selected-only switch, the per-part
// operations gathered into one command builder, and one commit named after the function.
#include "midi/ui/mmidifunctions.h"

#include <cstring>

#include "collect/cmlinkedlist.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcandidatelist.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "midi/mmidipartevent.h"
#include "midi/mmidiquantize.h"
#include "midi/mnotelengths.h"
#include "midi/mnotequantize.h"
#include "midi/pmidisetup.h"
#include "midi/ui/mautoquantize.h"
#include "midi/ui/mmidieditorconstructor.h"
#include "timeedit/editors/meditcontextowner.h"
#include "transport/ttimedomain.h"

namespace {

UTranslatableString quantizeText("Quantize");
UTranslatableString iterativeQuantizeText("Iterative Quantize");
UTranslatableString legatoText("Legato");
UTranslatableString fixedLengthsText("Fixed Lengths");

enum class Function { kNone, kQuantize, kAutoQuantize, kIterativeQuantize, kLegato, kFixedLengths };

Function functionNamed(const char* name)
{
    static const struct {
        const char* name;
        Function function;
    } kFunctions[] = {
        {"Quantize", Function::kQuantize},   {"Auto Quantize", Function::kAutoQuantize},
        {"Iterative Quantize", Function::kIterativeQuantize}, {"Legato", Function::kLegato},
        {"Fixed Lengths", Function::kFixedLengths},
    };
    for (const auto& entry : kFunctions)
        if (name && std::strcmp(name, entry.name) == 0)
            return entry.function;
    return Function::kNone;
}

const char* descriptionOf(Function function)
{
    switch (function) {
    case Function::kIterativeQuantize: return iterativeQuantizeText.getText();
    case Function::kLegato: return legatoText.getText();
    case Function::kFixedLengths: return fixedLengthsText.getText();
    default: return quantizeText.getText();
    }
}

bool hasEvents(const MEvent* part)
{
    MDataNode* node = part ? part->getNode() : nullptr;
    return node && node->countEvents() > 0;
}

// The project window's selected MIDI parts that hold events.
struct SelectedParts : CmObjectPredicate {
    bool accept(CmObject* object) override
    {
        auto* part = fCast<MMidiPartEvent>(object);
        return part && part->isSelected() && hasEvents(part);
    }
};

bool isEditorCase(MEditContextOwner& owner)
{
    MContext* context = owner.getContext();
    return context && fCast<MMidiPartEvent>(context->getEvent());
}

void collectCandidates(MEditContextOwner& owner, bool editorCase, MEditCandidateList& candidates)
{
    if (editorCase) {
        for (int32_t i = 0; i < owner.countContexts(); ++i) {
            MContext* context = owner.getContextAt(i);
            auto* part = fCast<MMidiPartEvent>(context->getEvent());
            auto* edit = fCast<MEditContext>(context);
            MContext* holder = edit ? edit->getParent() : nullptr;
            if (part && holder && part->getNode() && !candidates.containsNode(part->getNode()))
                candidates.add(part, holder);
        }
        return;
    }
    MEvent* root = owner.getEvent();
    if (!root)
        return;
    SelectedParts selected;
    CmLinkedList parts;
    (void)root->collectEvents(selected, parts, true);
    for (int32_t i = 0; i < parts.getCount(); ++i) {
        auto* part = static_cast<MEvent*>(parts.at(i));
        MContext* context = owner.findContextFor(part);
        if (context && !candidates.containsNode(part->getNode()))
            candidates.add(part, context);
    }
}

bool isAvailable(MEditContextOwner& owner, Function function, bool editorCase)
{
    if (function == Function::kFixedLengths) {
        MMidiQuantize snap;
        if (!mmidifunctions::getLengthSnap(owner, snap))
            return false;
    }
    if (editorCase)
        return mmidifunctions::hasEventsToEdit(owner);
    SelectedParts selected;
    MEvent* root = owner.getEvent();
    return root && root->findEvent(selected, true);
}

bool selectionIsEmpty(MEditContextOwner& owner)
{
    auto* view = fCast<GViewer>(owner.getView());
    GSelection* selection = view ? view->getSelection() : nullptr;
    return !selection || selection->isEmpty();
}

// The length Fixed Lengths sets, in the part's domain.
double fixedLengthIn(const MMidiQuantize& snap, MEvent* part, MRoot* root)
{
    const double ticks = snap.getGridLength();
    MDataNode* node = part->getNode();
    if (!node || node->getDomainRef().isMusical() || !root)
        return ticks;
    const TTimeDomain musical(root->getTempoInterface(), root->getSignatureInterface());
    return musical.convertValue(ticks, node->getDomainRef());
}

} // namespace

int32_t mmidifunctions::handleMidiFunction(MEditContextOwner& owner, GAction& action, bool checkOnly)
{
    const char* category = action.getCategory().getText();
    if (!category || std::strcmp(category, "MIDI") != 0) {
        if (category && std::strcmp(category, "Edit") == 0)
            return MMidiEditorContructor::openByCommand(owner, action, checkOnly);
        return 0;
    }
    const Function function = functionNamed(action.getName().getText());
    if (function == Function::kNone)
        return 0;
    const bool editorCase = isEditorCase(owner);
    if (checkOnly)
        return isAvailable(owner, function, editorCase) ? 1 : 0;

    MEditCandidateList candidates(MEditCandidateList::kHoldsContexts);
    collectCandidates(owner, editorCase, candidates);
    MEvent* rootEvent = owner.getEvent();
    MRoot* root = rootEvent ? rootEvent->getRoot() : nullptr;
    const bool selectedOnly = editorCase && !selectionIsEmpty(owner);

    MMidiQuantize snap;
    if (function == Function::kFixedLengths && !getLengthSnap(owner, snap))
        return -1;
    mautoquantize::Replaced replaced;
    if (function == Function::kAutoQuantize)
        replaced = mautoquantize::undoPrevious(root, candidates, editorCase, selectedOnly);

    MCommandBuilder builder(rootEvent, nullptr, false);
    for (int32_t i = 0; i < candidates.getCount(); ++i) {
        MEvent* part = candidates.getEvent(i);
        if (function == Function::kFixedLengths) {
            mnotelengths::setFixedLengths(builder, part, fixedLengthIn(snap, part, root), selectedOnly);
            continue;
        }
        FRef<MEditContext> context = FRef<MEditContext>::adopt(new MEditContext(candidates.getContext(i), part));
        if (function == Function::kLegato)
            mnotelengths::legatoNotes(builder, *context, selectedOnly);
        else
            mnotequantize::quantizeNotes(builder, *context, selectedOnly, function == Function::kIterativeQuantize);
    }
    if (builder.isEmpty()) {
        mautoquantize::restore(replaced);
        return 1;
    }
    mautoquantize::forget(root, replaced);
    (void)builder.commitWithAction(&action, descriptionOf(function));
    return 1;
}

MEvent* mmidifunctions::createMidiPart(MEvent* target, const char* name, const TTimeDomain& domain)
{
    if (!target || !target->isTrack())
        return nullptr;
    auto* part = new MMidiPartEvent(name ? name : "");
    part->setDomain(domain);
    return part;
}

bool mmidifunctions::hasEventsToEdit(MEditContextOwner& owner)
{
    bool found = false;
    (void)owner.forEachEvent([&found](MEvent*, MContext*) {
        found = true;
        return false;
    });
    return found;
}

bool mmidifunctions::getLengthSnap(MEditContextOwner& owner, MMidiQuantize& snap)
{
    PMidiEditSettings* settings = PMidiSetup::getEditSettings(owner.getEvent());
    if (!settings)
        return false;
    snap = settings->getLengthSnap().getQuantize();
    return true;
}
