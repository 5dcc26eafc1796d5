// The track mixer windows' shared commands.
#include "trackmixer/ui/ptrackmixeredit.h"

#include "devices/pchannel.h"
#include "devices/pmixerdevice.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontextmenu.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace trackmixeredit {

const char* tr(const char* text) { return UTranslator::get().translate(text); }

int32_t switchedTag(const CmCString& name)
{
    if (name.compare("Solo") == 0)
        return kSoloTag;
    if (name.compare("Mute") == 0)
        return kMuteTag;
    return name.compare("Record Enable") == 0 ? kRecordEnableTag : 0;
}

int32_t clipboardTag(const CmCString& name)
{
    if (name.compare("Copy") == 0)
        return PMixerDevice::kCopyTag;
    return name.compare("Paste") == 0 ? PMixerDevice::kPasteTag : 0;
}

void flip(PChannel* channel, int32_t tag)
{
    if (channel)
        channel->setParameterValue(tag, channel->getParameterValue(tag) == 0 ? 1 : 0);
}

void runSettingsCommand(const FMessage& message)
{
    if (ZRTMixerDevice* audio = ZRTMixerDevice::getInstance())
        audio->runSettingsCommand(message.getInt("Tag"));
}

void addSettingsItems(UContextMenu& menu, const SettingsItem* items, int32_t count, CmObject* receiver)
{
    for (int32_t i = 0; i < count; ++i)
        (void)menu.addItem(items[i].text ? tr(items[i].text) : "~-~", items[i].tag, items[i].text ? receiver : nullptr);
}

} // namespace trackmixeredit
