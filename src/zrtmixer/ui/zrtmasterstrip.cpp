// The audio mixer's master strip.
#include "zrtmixer/ui/zrtmasterstrip.h"

#include "frame/base/fclass.h"
#include "frame/gui/skins/uiwizard.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(ZRTMasterStrip, 0)

namespace {

constexpr const char* kMasterTemplate = "ZRTMasterStrip";

} // namespace

ZRTMasterStrip::ZRTMasterStrip(ZRTMixerDevice* device) : ZRTMasterStrip()
{
    UIWizard* wizard = UIWizard::getInstance();
    UView* content = wizard && device ? wizard->createView(kMasterTemplate, device->getSkinDelegate(), nullptr) : nullptr;
    if (!content)
        return;
    (void)setSize(URect(0, 0, content->getWidth(), content->getHeight()), false);
    addView(content);
}
