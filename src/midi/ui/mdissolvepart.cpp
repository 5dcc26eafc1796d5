// Dissolve Part: the selection, the question and the step.
#include "midi/ui/mdissolvepart.h"

#include <vector>

#include "engine/commands/mmacrocommand.h"
#include "engine/mevent.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "midi/mmidipartevent.h"
#include "midi/mpartdissolve.h"
#include "midi/ui/mmidifunctions.h"
#include "midi/ui/pmididissolveoptionsdialog.h"
#include "timeedit/editors/meditcontextowner.h"

namespace {
UTranslatableString dissolvePartStep("Dissolve Part");
}

int32_t mdissolvepart::run(MEditContextOwner& owner, GAction& action, bool checkOnly)
{
    MEvent* root = owner.getEvent();
    if (!root)
        return checkOnly ? 0 : -1;
    std::vector<MMidiPartEvent*> parts;
    mmidifunctions::collectSelectedParts(root, parts);
    mpartdissolve::Mixed mixed;
    if (checkOnly)
        return mpartdissolve::scan(parts, mixed, true) ? 1 : 0;
    if (!mpartdissolve::scan(parts, mixed, false))
        return 1;
    FRef<PMidiDissolveOptionsDialog> dialog =
        fAdopt(new PMidiDissolveOptionsDialog(!mixed.channels.empty(), !mixed.keys.empty()));
    if (!dialog->run())
        return -1;
    const bool byKey = dialog->getChoice() == PMidiDissolveOptionsDialog::kSeparatePitches;
    FRef<MMacroCommand> macro = fAdopt(mpartdissolve::dissolve(root->getRoot(), byKey ? mixed.keys : mixed.channels, byKey));
    macro->executeWithActionIfNotEmpty(&action, dissolvePartStep.getText(), root->getRoot());
    return 1;
}
