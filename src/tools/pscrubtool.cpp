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

PScrubTool::~PScrubTool() = default;

UCursor* PScrubTool::getCursor(const UPoint&)
{
    if (!cursor_) {
        UIWizard* wizard = UIWizard::getExisting();
        cursor_ = wizard ? wizard->getDescription()->getCursor("curScrub") : nullptr;
    }
    return cursor_ ? cursor_ : UCursor::get(kCursorScrub, nullptr);
}

UBitmap* PScrubTool::getIcon() { return gToolBitmap("bmScrubTool"); }

const char* PScrubTool::getTitle() { return kScrub.getText(); }
