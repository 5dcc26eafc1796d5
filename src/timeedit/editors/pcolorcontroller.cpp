// PColorController: the default event colours in the settings, a project's set on its event, the
// standard palette, and the start-up that stores the defaults once.
#include "timeedit/editors/pcolorcontroller.h"

#include <cstdio>

#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/pcolormenucontroller.h"

OX_REGISTER_CLASS(PColorController, 0)

const uint32_t PColorController::kEventColorsId = mFourCC("EvCo");

namespace {

UTranslatableString gColorName("Color %d");

constexpr unsigned kDefaultEventColors[16] = {
    0xE76B4A, 0xEF9452, 0xF7B55A, 0xFFF76B, 0xADD66B, 0x84C66B, 0x4AAD6B, 0x4AB5AD,
    0x4AB5E7, 0x5A84BD, 0x6363A5, 0x634A8C, 0x8C528C, 0xAD5A94, 0xE76B94, 0xE76B73,
};

PColorController* gInstance = nullptr;

FInitializer gColorControllerStartup(&PColorController::registerDefaults, "PColorController");
FTerminator gColorControllerShutdown(&PColorController::unregister, "PColorController");

} // namespace

PColorController::PColorController() = default;

PColorController::~PColorController() = default;

PColorController* PColorController::get() { return gInstance; }

FDefaults* PColorController::getSection()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(kSection, 0, true) : nullptr;
}

UColorSet* PColorController::makeDefaultEventColors()
{
    auto* colors = new UColorSet(kEventColorsKey);
    char name[64];
    for (int32_t i = 0; i < 16; ++i) {
        std::snprintf(name, sizeof name, gColorName.getText(), i + 1);
        colors->setColor(name, UColor(kDefaultEventColors[i]), -1);
    }
    return colors;
}

bool PColorController::registerDefaults()
{
    if (!gInstance)
        gInstance = new PColorController;
    // A stored set (one saved "as default" among them) is kept as it is.
    FDefaults* section = getSection();
    if (section && section->isEmpty())
        section->setObject(kEventColorsKey, makeDefaultEventColors());
    return true;
}

bool PColorController::unregister()
{
    delete gInstance;
    gInstance = nullptr;
    return true;
}

UColorSet* PColorController::getEventColors(MEvent* event)
{
    if (event)
        if (const FIntIDAttribute* entry = event->getAttributes().find(kEventColorsId))
            if (UColorSet* colors = fCast<UColorSet>(entry->getObject()))
                return colors;
    FDefaults* section = getSection();
    auto* colors = section ? fCast<UColorSet>(section->getObject(kEventColorsKey, "UColorSet")) : nullptr;
    if (colors && event)
        event->getAttributes().setObject(kEventColorsId, colors, FIntIDAttributeTable::kShared);
    return colors;
}

UColorSet* PColorController::getStandardColors()
{
    if (!standard_) {
        standard_ = FRef<UColorSet>::adopt(new UColorSet("Standard Colors"));
        // Five hues (yellow, green, red, magenta, blue) by their channels: red, green, blue.
        constexpr bool kHues[5][3] = {{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
        constexpr unsigned kLevels[6][2] = {{0x5A, 0}, {0x8C, 0}, {0xBE, 0}, {0xFF, 0}, {0xFF, 0x64}, {0xFF, 0xC8}};
        for (const auto& hue : kHues)
            for (const auto& level : kLevels) {
                unsigned rgb = 0;
                for (int channel = 0; channel < 3; ++channel)
                    rgb = (rgb << 8) | (hue[channel] ? level[0] : level[1]);
                standard_->setColor("", UColor(rgb), -1);
            }
        standard_->setFixed(true);
    }
    return standard_.get();
}

UValue* PColorController::getColorMenu(MEvent* event)
{
    if (!menu_) {
        UColorSet* colors = getEventColors(event);
        if (!colors)
            return nullptr;
        menu_ = FRef<PColorMenuController>::adopt(new PColorMenuController(colors));
    }
    return menu_->getValue("colorMenu");
}
