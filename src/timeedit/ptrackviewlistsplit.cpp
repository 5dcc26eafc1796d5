// Deleting and inserting time, splitting and gluing in the event area.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runSplitOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
