// The scrub tool: title, icon and cursor; the audio views do the scrubbing.
#include "tools/pscrubtool.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"

OX_REGISTER_CLASS(PScrubTool, 0)

namespace {

UTranslatableString kScrub("Scrub");
constexpr int32_t kCursorScrub = 1022;

} // namespace

PScrubTool::PScrubTool(GViewer* owner) : GTool(owner) { flags_ |= kSizes; }

UCursor* PScrubTool::getCursor(const UPoint&)
{
    // The skin keeps the cursors it loaded for its own life.
    UIWizard* wizard = UIWizard::getExisting();
    UCursor* skinned = wizard ? wizard->getDescription()->getCursor("curScrub") : nullptr;
    return skinned ? skinned : UCursor::get(kCursorScrub, nullptr);
}

UBitmap* PScrubTool::getIcon() { return gToolBitmap("bmScrubTool"); }

const char* PScrubTool::getTitle() { return kScrub.getText(); }
