// The MIDI functions' dispatcher: the candidate parts, the selected-only switch, the per-part
// operations gathered into one command builder, and one commit named after the function.
#include "midi/ui/mmidifunctions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "collect/cmlinkedlist.h"
#include "devices/pdrummappool.h"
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
#include "frame/gui/controls/ualert.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "midi/mdrumnotes.h"
#include "midi/mlogicalpresetrun.h"
#include "midi/mmiditrackevent.h"
#include "midi/meventreverse.h"
#include "midi/mmidifunctionsettings.h"
#include "midi/mmidipartevent.h"
#include "midi/mmidiquantize.h"
#include "midi/mnotelengths.h"
#include "midi/mnoteoverlaps.h"
#include "midi/mnotequantize.h"
#include "midi/mnotevalues.h"
#include "midi/mquantizebookkeeping.h"
#include "midi/pmidisetup.h"
#include "midi/ui/mautoquantize.h"
#include "midi/ui/mdissolvepart.h"
#include "midi/ui/mmidieditorconstructor.h"
#include "midi/ui/premovenotessetupdialog.h"
#include "midi/ui/ptransposesetupdialog.h"
#include "midi/ui/pvelocitysetupdialog.h"
#include "timeedit/editors/meditcontextowner.h"
#include "transport/ttimedomain.h"

namespace {

namespace mf = mmidifunctionsettings;

UTranslatableString quantizeText("Quantize");
UTranslatableString iterativeQuantizeText("Iterative Quantize");
UTranslatableString quantizeLengthsText("Quantize Lengths");
UTranslatableString quantizeEndsText("Quantize Ends");
UTranslatableString undoQuantizeText("Undo Quantize");
UTranslatableString freezeQuantizeText("Freeze Quantize");
UTranslatableString logicalPresetText("Logical Preset");
UTranslatableString legatoText("Legato");
UTranslatableString fixedLengthsText("Fixed Lengths");
UTranslatableString deleteDoublesText("Delete Doubles");
UTranslatableString deleteControllersText("Delete Controllers");
UTranslatableString transposeText("Transpose");
UTranslatableString velocityText("Velocity");
UTranslatableString fixedVelocityText("Fixed Velocity");
UTranslatableString deleteNotesText("Delete Notes");
UTranslatableString restrictPolyphonyText("Restrict Polyphony");
UTranslatableString pedalsText("Pedals To Note Length");
UTranslatableString reverseText("Reverse");
UTranslatableString overlapsMonoText("Delete Overlaps (mono)");
UTranslatableString overlapsPolyText("Delete Overlaps (poly)");
UTranslatableString oNoteConversionText("O-Note Conversion");
UTranslatableString notUniqueQuestion("The O-Note Assignment in Drummap \"%s\" is not unique.\nSome Events may not be "
                                      "converted correctly.\nDo you want to execute the O-Note conversion?");
UTranslatableString yesText("Yes");
UTranslatableString cancelText("Cancel");
UTranslatableString allowText("Allow");
UTranslatableString voicesText("Voices");

enum class Function {
    kNone, kQuantize, kAutoQuantize, kIterativeQuantize, kQuantizeLengths, kQuantizeEnds, kUndoQuantize,
    kFreezeQuantize, kLegato, kFixedLengths, kDeleteDoubles, kDeleteControllers, kTranspose, kVelocity,
    kFixedVelocity, kDeleteNotes, kRestrictPolyphony, kPedalsToNoteLength, kReverse, kOverlapsMono, kOverlapsPoly,
    kDissolvePart, kONoteConversion, kLogicalPreset,
};

struct FunctionEntry {
    const char* name;
    Function function;
    UTranslatableString* description;
};

const FunctionEntry kFunctions[] = {
    {"Quantize", Function::kQuantize, &quantizeText},
    {"Auto Quantize", Function::kAutoQuantize, &quantizeText},
    {"Iterative Quantize", Function::kIterativeQuantize, &iterativeQuantizeText},
    {"Quantize Lengths", Function::kQuantizeLengths, &quantizeLengthsText},
    {"Quantize Ends", Function::kQuantizeEnds, &quantizeEndsText},
    {"Undo Quantize", Function::kUndoQuantize, &undoQuantizeText},
    {"Freeze Quantize", Function::kFreezeQuantize, &freezeQuantizeText},
    {"Legato", Function::kLegato, &legatoText},
    {"Fixed Lengths", Function::kFixedLengths, &fixedLengthsText},
    {"Delete Doubles", Function::kDeleteDoubles, &deleteDoublesText},
    {"Delete Controllers", Function::kDeleteControllers, &deleteControllersText},
    {"Transpose", Function::kTranspose, &transposeText},
    {"Velocity", Function::kVelocity, &velocityText},
    {"Fixed Velocity", Function::kFixedVelocity, &fixedVelocityText},
    {"Delete Notes", Function::kDeleteNotes, &deleteNotesText},
    {"Restrict Polyphony", Function::kRestrictPolyphony, &restrictPolyphonyText},
    {"Pedals To Note Length", Function::kPedalsToNoteLength, &pedalsText},
    {"Reverse", Function::kReverse, &reverseText},
    {"Delete Overlaps (mono)", Function::kOverlapsMono, &overlapsMonoText},
    {"Delete Overlaps (poly)", Function::kOverlapsPoly, &overlapsPolyText},
    {"Dissolve Part", Function::kDissolvePart, nullptr}, // its own step
    {"ONote Conversion", Function::kONoteConversion, &oNoteConversionText},
    {"Logical Preset", Function::kLogicalPreset, &logicalPresetText},
};

const FunctionEntry* functionNamed(const char* name)
{
    for (const auto& entry : kFunctions)
        if (name && std::strcmp(name, entry.name) == 0)
            return &entry;
    return nullptr;
}

bool needsLengthSnap(Function function)
{
    return function == Function::kFixedLengths || function == Function::kQuantizeLengths;
}

int32_t askVoices()
{
    return UCommonDialog::askNumber(allowText.getText(), voicesText.getText(), 1, 1, 100);
}

mmidifunctions::VoicesPrompt gVoicesPrompt = askVoices;
mmidifunctions::DrumMapLookup gDrumMapLookup = nullptr;

// The drum map the part's track plays through; null when it uses none.
PDrumMap* drumMapOf(MContext* context)
{
    auto* track = fCast<MMidiTrackEvent>(context ? context->getTrackEvent() : nullptr);
    return track && track->usesDrumMap() && gDrumMapLookup ? gDrumMapLookup(*track) : nullptr;
}

// The question for a map whose output notes are not unique; true to convert all the same. The map's
// name goes in as text: a translation is never used as a format.
bool convertAnyway(const PDrumMap& map)
{
    std::string question = notUniqueQuestion.getText();
    const size_t at = question.find("%s");
    if (at != std::string::npos)
        question.replace(at, 2, map.getName().getText() ? map.getName().getText() : "");
    return UAlert::showWithOption(question.c_str(), yesText.getText(), cancelText.getText(), nullptr, nullptr) == 1;
}

// What a function asked for, or took from the settings, before it runs over the parts.
struct Settings {
    mf::Transpose transpose;
    mf::Velocity velocity;
    mf::RemoveNotes removeNotes;
    int32_t fixedVelocity = PMidiEditSettings::kDefaultInsertVelocity;
    int32_t voices = 1;
    MMidiQuantize snap;
    PMidiLengthSnap lengthSnap;
};

// False when the user cancelled or what the function needs is missing.
bool askSettings(MEditContextOwner& owner, Function function, Settings& settings)
{
    switch (function) {
    case Function::kFixedLengths:
    case Function::kQuantizeLengths: {
        PMidiEditSettings* edit = PMidiSetup::getEditSettings(owner.getEvent());
        if (!edit)
            return false;
        settings.lengthSnap = edit->getLengthSnap();
        settings.snap = settings.lengthSnap.getQuantize();
        return true;
    }
    case Function::kTranspose:
        return PTransposeSetupDialog::askSettings() && mf::read(mf::section(mf::kTransposeSection), settings.transpose);
    case Function::kVelocity:
        return PVelocitySetupDialog::askSettings() && mf::read(mf::section(mf::kVelocitySection), settings.velocity);
    case Function::kDeleteNotes:
        return PRemoveNotesSetupDialog::askSettings() &&
               mf::read(mf::section(mf::kRemoveNotesSection), settings.removeNotes);
    case Function::kFixedVelocity:
        if (PMidiEditSettings* edit = PMidiSetup::getEditSettings(owner.getEvent()))
            settings.fixedVelocity = std::clamp(edit->getInsertVelocity(), 0, 127);
        return true;
    case Function::kRestrictPolyphony:
        settings.voices = gVoicesPrompt();
        return settings.voices >= 1 && settings.voices <= 100;
    default: return true;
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
    std::vector<MMidiPartEvent*> parts;
    mmidifunctions::collectSelectedParts(root, parts);
    for (MMidiPartEvent* part : parts) {
        MContext* context = owner.findContextFor(part);
        if (context && !candidates.containsNode(part->getNode()))
            candidates.add(part, context);
    }
}

bool isAvailable(MEditContextOwner& owner, Function function, bool editorCase)
{
    if (function == Function::kONoteConversion) {
        MEditCandidateList candidates(MEditCandidateList::kHoldsContexts);
        collectCandidates(owner, editorCase, candidates);
        for (int32_t i = 0; i < candidates.getCount(); ++i)
            if (drumMapOf(candidates.getContext(i)))
                return true;
        return false;
    }
    if (needsLengthSnap(function)) {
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

// The function's operation on one part.
void runOnPart(Function function, MCommandBuilder& builder, MEvent* part, MContext* holder, const Settings& settings,
               MRoot* root, bool selectedOnly)
{
    switch (function) {
    case Function::kFixedLengths:
        mnotelengths::setFixedLengths(builder, part, fixedLengthIn(settings.snap, part, root), selectedOnly);
        return;
    case Function::kUndoQuantize: mquantizebookkeeping::undoQuantize(builder, part, selectedOnly); return;
    case Function::kFreezeQuantize: mquantizebookkeeping::freezeQuantize(builder, part, selectedOnly); return;
    case Function::kDeleteDoubles: mnoteoverlaps::deleteDoubles(builder, part); return;
    case Function::kDeleteControllers: meventreverse::deleteControllers(builder, part); return;
    case Function::kTranspose: mnotevalues::transposeNotes(builder, part, settings.transpose, selectedOnly); return;
    case Function::kVelocity: mnotevalues::applyVelocity(builder, part, settings.velocity, selectedOnly); return;
    case Function::kFixedVelocity:
        mnotevalues::setFixedVelocity(builder, part, settings.fixedVelocity, selectedOnly);
        return;
    case Function::kDeleteNotes: mnotevalues::removeNotes(builder, part, settings.removeNotes, selectedOnly); return;
    case Function::kONoteConversion:
        if (PDrumMap* map = drumMapOf(holder); map && (mdrumnotes::isUnique(*map) || convertAnyway(*map)))
            mdrumnotes::convertONotes(builder, part, *map);
        return;
    default: break;
    }
    FRef<MEditContext> context = FRef<MEditContext>::adopt(new MEditContext(holder, part));
    switch (function) {
    case Function::kLegato: mnotelengths::legatoNotes(builder, *context, selectedOnly); return;
    case Function::kLogicalPreset: mlogicalpresetrun::applyLogicalPreset(builder, context.get(), selectedOnly); return;
    case Function::kQuantizeEnds:
        mquantizebookkeeping::quantizeEnds(builder, *context, PMidiSetup::get().getQuantize(), selectedOnly);
        return;
    case Function::kQuantizeLengths:
        mquantizebookkeeping::quantizeLengths(builder, *context, settings.lengthSnap, selectedOnly);
        return;
    case Function::kRestrictPolyphony:
        (void)mnoteoverlaps::restrictPolyphony(builder, *context, selectedOnly, settings.voices);
        return;
    case Function::kPedalsToNoteLength: mnoteoverlaps::pedalsToNoteLength(builder, *context, selectedOnly); return;
    case Function::kReverse: meventreverse::reverseEvents(builder, *context, selectedOnly); return;
    case Function::kOverlapsMono:
    case Function::kOverlapsPoly:
        (void)mnoteoverlaps::deleteOverlaps(builder, *context, selectedOnly, function == Function::kOverlapsMono);
        return;
    default:
        mnotequantize::quantizeNotes(builder, *context, selectedOnly, function == Function::kIterativeQuantize);
        return;
    }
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
    const FunctionEntry* entry = functionNamed(action.getName().getText());
    if (!entry)
        return 0;
    const Function function = entry->function;
    const bool editorCase = isEditorCase(owner);
    if (function == Function::kDissolvePart)
        return editorCase ? 0 : mdissolvepart::run(owner, action, checkOnly);
    if (checkOnly)
        return isAvailable(owner, function, editorCase) ? 1 : 0;

    Settings settings;
    if (!askSettings(owner, function, settings))
        return -1;
    MEditCandidateList candidates(MEditCandidateList::kHoldsContexts);
    collectCandidates(owner, editorCase, candidates);
    MEvent* rootEvent = owner.getEvent();
    MRoot* root = rootEvent ? rootEvent->getRoot() : nullptr;
    const bool selectedOnly = editorCase && !selectionIsEmpty(owner);

    mautoquantize::Replaced replaced;
    if (function == Function::kAutoQuantize)
        replaced = mautoquantize::undoPrevious(root, candidates, editorCase, selectedOnly);

    MCommandBuilder builder(rootEvent, nullptr, false);
    for (int32_t i = 0; i < candidates.getCount(); ++i)
        runOnPart(function, builder, candidates.getEvent(i), candidates.getContext(i), settings, root,
                  // These work on every event.
                  selectedOnly && function != Function::kDeleteDoubles && function != Function::kDeleteControllers &&
                      function != Function::kONoteConversion);
    if (function == Function::kLogicalPreset)
        mlogicalpresetrun::applyLogicalPreset(builder, nullptr, false); // the run ends
    if (builder.isEmpty()) {
        mautoquantize::restore(replaced);
        return 1;
    }
    mautoquantize::forget(root, replaced);
    (void)builder.commitWithAction(&action, entry->description->getText());
    return 1;
}

void mmidifunctions::setVoicesPrompt(VoicesPrompt prompt) { gVoicesPrompt = prompt ? prompt : askVoices; }
void mmidifunctions::setDrumMapLookup(DrumMapLookup lookup) { gDrumMapLookup = lookup; }

void mmidifunctions::collectSelectedParts(MEvent* root, std::vector<MMidiPartEvent*>& parts)
{
    if (!root)
        return;
    SelectedParts selected;
    CmLinkedList found;
    (void)root->collectEvents(selected, found, true);
    for (int32_t i = 0; i < found.getCount(); ++i)
        parts.push_back(static_cast<MMidiPartEvent*>(found.at(i)));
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
