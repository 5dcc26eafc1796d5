// Operations on the event area's range selection.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runRangeOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
