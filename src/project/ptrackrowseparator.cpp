// The track rows' separator option.
#include "project/ptrackrowseparator.h"

namespace {
bool separatorShown = false;
} // namespace

void PTrackRowSeparator::setShown(bool shown) { separatorShown = shown; }
bool PTrackRowSeparator::isShown() { return separatorShown; }
