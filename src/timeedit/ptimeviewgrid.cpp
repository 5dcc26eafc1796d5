// The time views' grid option.
#include "timeedit/ptimeviewgrid.h"

namespace {
bool gridShown = false;
} // namespace

void PTimeViewGrid::setShown(bool shown) { gridShown = shown; }
bool PTimeViewGrid::isShown() { return gridShown; }
