// The track rows' separator option: the rows keep the switch.
#include "project/ptrackrowseparator.h"

#include "timeedit/rows/ptrackview.h"

void PTrackRowSeparator::setShown(bool shown) { PTrackView::setSeparatorsEnabled(shown); }
bool PTrackRowSeparator::isShown() { return PTrackView::areSeparatorsEnabled(); }
