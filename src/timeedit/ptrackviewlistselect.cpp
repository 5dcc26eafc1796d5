// Selection commands and keyboard navigation of the event area.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runSelectOperation(AreaOperation, GAction*, bool, CmObject*)
{
    return 0;
}
