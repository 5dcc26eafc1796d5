// The nudge palette: six picture buttons that execute the "Nudge" commands, and the command table
// with its default keys.
#include "tools/pnudgepalette.h"

#include <array>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/skinned/uswitch.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PNudgePalette, 0)

namespace {

constexpr int32_t kButtonPicture = 19795;
constexpr int32_t kButtonWidth = 25;
constexpr int32_t kButtonHeight = 26;
constexpr int32_t kButtonStep = 24;
constexpr int32_t kButtonCount = 6;
constexpr int32_t kIconGround = 0xFF00FF; // the icons' key colour: what shows the button through

struct Button {
    UTranslatableString title;
    int32_t icon;
    const char* command;
};

Button gButtons[kButtonCount] = {
    {UTranslatableString("Trim Start Left"), 19114, "Start Left"},
    {UTranslatableString("Trim Start Right"), 19115, "Start Right"},
    {UTranslatableString("Move Left"), 19111, "Left"},
    {UTranslatableString("Move Right"), 19110, "Right"},
    {UTranslatableString("Trim End Left"), 19116, "End Left"},
    {UTranslatableString("Trim End Right"), 19117, "End Right"},
};

// The button picture and the six icons; empty until start-up and after shut-down.
FRef<UBitmap> gButtonPicture;
std::array<FRef<UBitmap>, kButtonCount> gIcons;

Button* buttonOf(int32_t tag)
{
    const int32_t index = tag - PNudgePalette::kStartLeft;
    return index >= 0 && index < kButtonCount ? &gButtons[index] : nullptr;
}

FInitializer gNudgeToolStartup(&PNudgePalette::loadResources, "PNudgePalette");
FTerminator gShutdown(&PNudgePalette::releaseResources, "PNudgePalette");

} // namespace

bool PNudgePalette::loadResources()
{
    if (!gButtonPicture) {
        gButtonPicture = FRef<UBitmap>::adopt(new UBitmapResource(kButtonPicture));
        for (int32_t i = 0; i < kButtonCount; ++i) {
            gIcons[size_t(i)] = FRef<UBitmap>::adopt(new UBitmapResource(gButtons[i].icon));
            gIcons[size_t(i)]->setTransparentColor(kIconGround);
        }
    }
    constexpr uint8_t kLeft = UKeyCode::kLeft, kRight = UKeyCode::kRight;
    static const GCommandTableRow kRows[] = {
        {"Nudge", "Start Left", {0, kLeft, UKeyCode::kCtrl}},
        {"Nudge", "Start Right", {0, kRight, UKeyCode::kCtrl}},
        {"Nudge", "End Left", {0, kLeft, UKeyCode::kAlt}},
        {"Nudge", "End Right", {0, kRight, UKeyCode::kAlt}},
        {"Nudge", "Left", {0, 0, 0}},
        {"Nudge", "Right", {0, 0, 0}},
        {"Nudge", "Top", {0, 0, 0}},
        {"Nudge", "Bottom", {0, 0, 0}},
        {"Nudge", "Graphical Left", {0, 0, 0}},
        {"Nudge", "Graphical Right", {0, 0, 0}},
        {"Nudge", "Graphical Top", {0, 0, 0}},
        {"Nudge", "Graphical Bottom", {0, 0, 0}},
    };
    GCommandManager::get().registerCommands(kRows, int32_t(sizeof kRows / sizeof kRows[0]));
    return true;
}

bool PNudgePalette::releaseResources()
{
    gButtonPicture = nullptr;
    for (FRef<UBitmap>& icon : gIcons)
        icon = nullptr;
    return true;
}

PNudgePalette::PNudgePalette(const UPoint& position, CmObject*)
    : UFrame(URect(position.x, position.y, position.x + 200, position.y + 30), 3, nullptr)
{
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const int32_t tag = kStartLeft + i;
        const int32_t x = i * kButtonStep;
        auto* button = new UIconSwitch(URect(x, 0, x + kButtonWidth, kButtonHeight), gButtonPicture.get(),
                                       gIcons[size_t(i)].get(), 3);
        button->setTarget(this, tag);
        button->setTooltip(getButtonTitle(tag));
        (void)addView(button);
    }
}

void PNudgePalette::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    Button* button = value ? buttonOf(value->getTag()) : nullptr;
    if (!button || value->getValue() == 0) {
        UFrame::update(sender, code);
        return;
    }
    GCommand command("Nudge", button->command, UKeyCode());
    (void)command.execute(0);
}

bool PNudgePalette::drawFrame(const URect&) { return true; }

const char* PNudgePalette::getButtonTitle(int32_t tag)
{
    Button* button = buttonOf(tag);
    return button ? button->title.getText() : nullptr;
}

const char* PNudgePalette::getCommandName(int32_t tag)
{
    Button* button = buttonOf(tag);
    return button ? button->command : nullptr;
}
