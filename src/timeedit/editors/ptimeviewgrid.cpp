// The time views' grid option.
#include "timeedit/editors/ptimeviewgrid.h"

namespace {
bool gridShown = false;
} // namespace

void PTimeViewGrid::setShown(bool shown) { gridShown = shown; }
bool PTimeViewGrid::isShown() { return gridShown; }
