// PStdButton: the standard icons and texts, the sizes from the skin and the three ways to make one.
#include "project/pstdbutton.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PStdButton, 0)

namespace {

struct Standard {
    const char* icon;
    UTranslatableString text;
};
Standard standards[] = {
    {"bmInfoIcon", UTranslatableString("Show Info")},
    {"bmEditSoloIcon", UTranslatableString("Solo Editor")},
    {"bmSnapIcon", UTranslatableString("Snap")},
    {"bmAudioSnap", UTranslatableString("Snap to Zero Crossing")},
    {"bmLoopMarkerIcon", UTranslatableString("Loop Marker")},
    {"bmHitpointIcon", UTranslatableString("Show Hitpoints")},
    {"bmPitchIcon", UTranslatableString("Pitch Detection")},
    {"bmRegionIcon", UTranslatableString("Show Regions")},
    {"bmEventIcon", UTranslatableString("Show Audio Event")},
    {"bmPlayIcon", UTranslatableString("Play")},
    {"bmLoopIcon", UTranslatableString("Loop")},
    {"bmAutoScrollIcon", UTranslatableString("Autoscroll")},
};
constexpr int32_t kStandardCount = int32_t(sizeof(standards) / sizeof(standards[0]));

Standard* standardOf(int32_t id)
{
    const int32_t index = id - PStdButton::kShowInfo;
    return index >= 0 && index < kStandardCount ? &standards[index] : nullptr;
}

UBitmap* stdButtonSkinBitmap(const char* name)
{
    UIDescription* skin = UIWizard::getInstance()->getDescription();
    return skin ? skin->getBitmap(name) : nullptr;
}

} // namespace

int32_t PStdButton::getButtonWidth()
{
    UBitmap* bitmap = stdButtonSkinBitmap("bmOnOffButton");
    return bitmap ? bitmap->getWidth() : 30;
}

int32_t PStdButton::getButtonHeight()
{
    UBitmap* bitmap = stdButtonSkinBitmap("bmOnOffButton");
    return bitmap ? bitmap->getHeight() / 4 : 28;
}

UBitmap* PStdButton::getStandardIcon(int32_t id)
{
    Standard* standard = standardOf(id);
    return standard ? stdButtonSkinBitmap(standard->icon) : nullptr;
}

const char* PStdButton::getStandardText(int32_t id)
{
    Standard* standard = standardOf(id);
    return standard ? standard->text.getText() : nullptr;
}

UBitmap* PStdButton::getBackground(int16_t mode)
{
    const int32_t low = mode & 0xff;
    return stdButtonSkinBitmap(low == 0 || low == 3 ? "bmPushButton" : "bmOnOffButton");
}

PStdButton::PStdButton(int32_t index, int32_t id, CmObject* target, const char* text)
    : UIconSwitch(URect(index * getButtonWidth(), 0, 0, 0), stdButtonSkinBitmap("bmOnOffButton"), getStandardIcon(id), kToggleMode)
{
    setTexts(id, text);
    setTarget(target, id);
    if (index == 0)
        getValueObject()->setValue(1);
}

PStdButton::PStdButton(int32_t x, int32_t id, CmObject* target, int16_t mode, const char* text)
    : UIconSwitch(URect(x, 0, 0, 0), getBackground(mode), getStandardIcon(id), mode)
{
    setTexts(id, text);
    setTarget(target, id);
}

PStdButton::PStdButton(int32_t x, int32_t id, UValue* value, int16_t mode, const char* text)
    : UIconSwitch(URect(x, 0, 0, 0), getBackground(mode), getStandardIcon(id), mode, value)
{
    setTexts(id, text);
}

void PStdButton::setTexts(int32_t id, const char* text)
{
    if (!text)
        text = getStandardText(id);
    setTooltip(text ? text : "");
    setName(text ? text : "");
}
