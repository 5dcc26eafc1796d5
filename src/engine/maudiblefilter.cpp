// The audible filter: asks the event.
#include "engine/maudiblefilter.h"

#include "engine/mevent.h"

// Accessors hand only events to their filter.
bool MAudibleFilter::accept(CmObject* object) { return object && static_cast<MEvent*>(object)->isAudible(); }
