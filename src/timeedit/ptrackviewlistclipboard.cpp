// Cutting, copying, pasting, duplicating and repeating the event area's objects.
#include "timeedit/ptrackviewlist.h"

int32_t PTrackViewList::runClipboardOperation(AreaOperation, GAction*, bool)
{
    return 0;
}
