// What the track mixer's windows share of their commands: the Edit commands that switch a channel's
// value or reach its device's clipboard, and the mixer settings items of their context menus.
#pragma once

#include <cstdint>

class CmCString;
class CmObject;
class FMessage;
class PChannel;
class UContextMenu;

namespace trackmixeredit {

constexpr int32_t kSoloTag = 1028;
constexpr int32_t kMuteTag = 1027;
constexpr int32_t kRecordEnableTag = 4002;

// The translated text.
const char* tr(const char* text);
// "Solo", "Mute" and "Record Enable": the value they switch; 0 for other names.
int32_t switchedTag(const CmCString& name);
// "Copy" and "Paste": the device value they set; 0 for other names.
int32_t clipboardTag(const CmCString& name);
// The value goes to 1 when it is 0, else to 0.
void flip(PChannel* channel, int32_t tag);

struct SettingsItem {
    const char* text; // null: a separator
    int32_t tag;
};
// A chosen settings item (1002 with its "Tag") goes to the audio mixer.
void runSettingsCommand(const FMessage& message);
// The items in order, each sent to the receiver.
void addSettingsItems(UContextMenu& menu, const SettingsItem* items, int32_t count, CmObject* receiver);

} // namespace trackmixeredit
