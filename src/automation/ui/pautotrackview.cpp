// The automation track row and its registration as the row of every automation track.
#include "automation/ui/pautotrackview.h"

#include "engine/mautomationtrackevent.h"
#include "engine/mcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"

OX_REGISTER_CLASS(PAutoTrackView, 0)

namespace {

CmObject* makeAutoRow(CmObject* model, void* argument)
{
    return new PAutoTrackView(fCast<MTrackEvent>(model), static_cast<MContext*>(argument));
}
const bool gRegistered = FComponentRegistry::get() &&
                         FComponentRegistry::get()->addViewComponent("MAutomationTrackEvent",
                                                                     PTrackViewList::kRowCategory,
                                                                     "Automation Track View", makeAutoRow);

} // namespace
