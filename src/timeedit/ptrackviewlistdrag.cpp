// Moving and copying the event area's objects by drag.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runDragOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
