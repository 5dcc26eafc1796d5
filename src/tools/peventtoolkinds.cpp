// What the event images make of the tools here, installed at static initialisation.
#include "frame/graphed/edit/gtool.h"
#include "timeedit/editors/meventtoolkinds.h"
#include "tools/pcurvetool.h"
#include "tools/pgluetool.h"
#include "tools/psplittool.h"

namespace {
uint32_t kindsOf(const GTool* tool)
{
    uint32_t kinds = 0;
    if (tool->isKindOf<PCurveTool>()) {
        kinds |= MEventToolKinds::kCurve;
        if (static_cast<const PCurveTool*>(tool)->getMode() == PCurveTool::kDraw)
            kinds |= MEventToolKinds::kDrawsEvents;
    }
    if (tool->isClass(PTimeCurveTool::kClassName))
        kinds |= MEventToolKinds::kTimeCurve;
    if (tool->isClass(PSplitTool::kClassName))
        kinds |= MEventToolKinds::kSplits;
    if (tool->isClass(PGlueTool::kClassName))
        kinds |= MEventToolKinds::kGlues;
    return kinds;
}

const bool gToolKindsInstalled = (MEventToolKinds::install(&kindsOf), true);
} // namespace
