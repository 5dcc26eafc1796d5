// The play tool: title, icon and cursor; the audio views do the playing.
#include "tools/pspeakertool.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucursor.h"

OX_REGISTER_CLASS(PSpeakerTool, 0)

namespace {

UTranslatableString kPlay("Play");
constexpr int32_t kCursorSpeaker = 18;

} // namespace

UCursor* PSpeakerTool::getCursor(const UPoint&) { return UCursor::get(kCursorSpeaker); }

UBitmap* PSpeakerTool::getIcon() { return gToolBitmap("bmSpeakerTool"); }

const char* PSpeakerTool::getTitle() { return kPlay.getText(); }
