// Sizing and nudging the event area's objects and ranges.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runSizingOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
