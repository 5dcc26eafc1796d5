// Operations of the event area on whole tracks.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runTrackOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
