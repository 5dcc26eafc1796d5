// Grouping, locking, layering, muting and colouring the event area's objects.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runObjectOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
