// The hitpoint tool's mode, cursor and button.
#include "tools/phitpointtool.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucursor.h"

OX_REGISTER_CLASS(PHitpointTool, 0)

namespace {

UTranslatableString kHitpointEdit("Hitpoint Edit");
constexpr int32_t kCursorLock = 1026;
constexpr int32_t kCursorDisable = 17;

} // namespace

int32_t PHitpointTool::handleMessage(FMessage& message)
{
    if (!message.isName("ToolConfigure"))
        return GTool::handleMessage(message);
    // A message without "Tool" is addressed to this tool directly (its own button).
    if (CmObject* tool = message.getObject("Tool"); tool && &tool->getClass() != &getClass())
        return 0;
    mode_ = message.getInt("OptionTag");
    return 1;
}

UCursor* PHitpointTool::getCursor(const UPoint&)
{
    switch (mode_) {
    case kLock:
        return UCursor::get(kCursorLock, nullptr);
    case kDisable:
        return UCursor::get(kCursorDisable);
    case kMove:
        return UCursor::get(0);
    default:
        return nullptr;
    }
}

UBitmap* PHitpointTool::getIcon() { return gToolBitmap("bmHitpointDisableIcon"); }

const char* PHitpointTool::getTitle() { return kHitpointEdit.getText(); }
