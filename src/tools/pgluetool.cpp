// The glue tool: one ("Edit", "Glue") action per click on an object.
#include "tools/pgluetool.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/ucursor.h"

OX_REGISTER_CLASS(PGlueTool, 0)

namespace {

UTranslatableString kGlue("Glue");
constexpr int32_t kCursorGlue = 1021;

} // namespace

GManipulator* PGlueTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    CmObject* object = viewer ? viewer->findObjectAt(where) : nullptr;
    if (!object)
        return nullptr;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("Edit", "Glue"));
    action->setObject("Object", object, false);
    action->setObject("Point", new UPoint(where), true);
    FMessage message(kActionExecute);
    message.setObject("Action", action.get(), false);
    viewer->handleMessage(message);
    return new GNullManipulator(true);
}

UCursor* PGlueTool::getCursor(const UPoint&) { return UCursor::get(kCursorGlue, nullptr); }

UBitmap* PGlueTool::getIcon() { return gToolBitmap("bmGlueTool"); }

const char* PGlueTool::getTitle() { return kGlue.getText(); }
