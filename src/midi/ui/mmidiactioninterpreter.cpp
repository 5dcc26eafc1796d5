// Merge Midi in Loop: target track, options, the new part and its contents, one step.
#include "midi/ui/mmidiactioninterpreter.h"

#include <cstring>

#include "engine/commands/mcommandbuilder.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mremoveoverlapspostcommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "midi/mmidimerge.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "midi/ui/pmidimergeoptionsdialog.h"
#include "timeedit/editors/meditcontextowner.h"
#include "transport/tgtransport.h"
#include "transport/ttime.h"
#include "transport/ttimedomain.h"

namespace {
UTranslatableString mergedName("Merged");
UTranslatableString mergeStep("Merge Midi in Loop");
constexpr int32_t kMergedPriority = 1000;

FInitializer interpreterStartup(MMidiActionInterpreter::registerInterpreter, "MMidiActionInterpreter");

bool isMergeMidi(GAction* action)
{
    const char* category = action ? action->getCategory().getText() : nullptr;
    const char* name = action ? action->getName().getText() : nullptr;
    return category && name && std::strcmp(category, "MIDI") == 0 && std::strcmp(name, "Merge Midi") == 0;
}
} // namespace

bool MMidiActionInterpreter::registerInterpreter()
{
    (void)MProjectActionInterpreter::add(new MMidiActionInterpreter);
    return true;
}

int32_t MMidiActionInterpreter::interpret(MEditContextOwner* owner, GAction* action, bool query)
{
    if (!isMergeMidi(action))
        return 0;
    TGTransport* transport = TGTransport::get();
    if (!transport)
        return 0;
    return mergeMidiInLoop(owner, action, query, transport->getLeftLocator(), transport->getRightLocator());
}

int32_t MMidiActionInterpreter::mergeMidiInLoop(MEditContextOwner* owner, GAction* action, bool query,
                                                const TTime& left, const TTime& right)
{
    if (left.isAfter(right))
        return -1;
    MEvent* rootEvent = owner ? owner->getEvent() : nullptr;
    MRoot* root = rootEvent ? rootEvent->getRoot() : nullptr;
    bool anyMidiTrack = false;
    MMidiTrackEvent* track = mmidimerge::findTarget(root, anyMidiTrack);
    if (!anyMidiTrack)
        return 0;
    if (query)
        return 1;

    MCommandBuilder builder(rootEvent, nullptr, false);
    if (!track) {
        track = static_cast<MMidiTrackEvent*>(MMidiTrackEvent::createForRoot(root));
        track->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
        builder.insertTrack(track, -1, true); // the builder's command holds it; dropped on cancel
    }
    FRef<PMidiMergeOptionsDialog> options = fAdopt(new PMidiMergeOptionsDialog);
    if (!options->run())
        return 0;

    const TTimeDomain& domain = track->getNode()->getDomainRef();
    const TTime from(domain, left);
    const TTime to(domain, right);
    auto* part = new MMidiPartEvent(mergedName.getText());
    part->setDomain(domain);
    part->setStart(from.getValueIn(domain));
    part->setPriority(kMergedPriority);
    part->setLength(to.getValueIn(domain) - from.getValueIn(domain));
    part->setOffset(0.0);

    FRef<MContext> rootContext = fAdopt(new MContext(root));
    FRef<MContext> trackContext = fAdopt(new MContext(rootContext.get(), track));
    builder.addCommand(new MInsertCommand(part, track->getNode()));
    mmidimerge::renderInto(*trackContext, *track, *part, left.getSeconds(), right.getSeconds());
    if (options->erasesDestination())
        builder.addCommand(new MRemoveOverlapsPostCommand(trackContext.get(), part));
    (void)builder.commitWithAction(action, mergeStep.getText());
    return 1;
}
