// PColorMenuController: the "Colorize" menu with an icon per colour and its commands; and the
// colour set-up dialog of the event colours with its "asDefault" switch.
#include "timeedit/editors/pcolormenucontroller.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/pcolorcontroller.h"

OX_REGISTER_CLASS(PColorMenuController, 0)
OX_REGISTER_CLASS(PEventColorSetupController, 0)

namespace {

UTranslatableString gColorize("Colorize");
UTranslatableString gDefaultColor("Default Color");
UTranslatableString gSelectColors("Select Colors...");
UTranslatableString gColor("Color");

constexpr int32_t kDialogStyle = 0x2000;

// A 15 x 15 picture filled with the colour.
UBitmap* makeIcon(const UColor& color)
{
    auto* bitmap = new UBitmap(UPoint(15, 15));
    auto* canvas = new UView(URect(0, 0, 15, 15), nullptr);
    {
        UDrawPort port(canvas, new UOffscreen(bitmap), nullptr, 0);
        port.setBrush(UBrush(color));
        port.fillRect(URect(0, 0, 15, 15));
    }
    canvas->release();
    return bitmap;
}

} // namespace

// ---- the menu -----------------------------------------------------------------------------------

PColorMenuController::PColorMenuController(UColorSet* colors) : colors_(FRef<UColorSet>::retain(colors))
{
    if (colors_)
        colors_->addDependent(this);
}

PColorMenuController::~PColorMenuController()
{
    if (colors_)
        colors_->removeDependent(this);
}

void PColorMenuController::getItemText(const char* name, CmCString& out)
{
    // The default names in any of the languages the sets were saved in: a word and a number 1-16.
    for (const char* word : {"Color", "Couleur", "Farbe"}) {
        const size_t length = std::strlen(word);
        if (!name || std::strncmp(name, word, length) != 0 || name[length] != ' ')
            continue;
        const char* digits = name + length + 1;
        char* end = nullptr;
        const long number = std::strtol(digits, &end, 10);
        if (end != digits && *end == '\0' && digits[0] != '0' && number >= 1 && number <= 16) {
            char text[128];
            std::snprintf(text, sizeof text, "%s %d", gColor.getText(), int(number));
            out.assign(text);
            return;
        }
    }
    out.assign(name ? name : "");
}

void PColorMenuController::buildMenu(UMenu& menu)
{
    menu.addItem(gDefaultColor.getText(), kDefaultColorTag, this);
    menu.addItem("~-~", 0, this);
    const int32_t count = colors_ ? colors_->countColors() : 0;
    for (int32_t i = 0; i < count; ++i) {
        CmCString text;
        getItemText(colors_->getColorName(i).getText(), text);
        FRef<UBitmap> icon = FRef<UBitmap>::adopt(makeIcon(colors_->getColor(i)));
        menu.addItem(text.getText(), kFirstColorTag + i, this, icon.get());
    }
    menu.addItem("~-~", 0, this);
    menu.addItem(gSelectColors.getText(), kSetupTag, this);
}

UValue* PColorMenuController::getValue(const char* name)
{
    if (!name || std::strcmp(name, "colorMenu") != 0)
        return nullptr;
    if (!menuValue_) {
        auto* menu = new UMenu(gColorize.getText());
        buildMenu(*menu);
        menuValue_ = FRef<UMenuValue>::adopt(new UMenuValue(menu, true));
        menu->release(); // the value holds it
    }
    return menuValue_.get();
}

int32_t PColorMenuController::handleMessage(FMessage& message)
{
    if (message.getId() != FMessageId::kMenuItem)
        return FShared::handleMessage(message);
    const int32_t tag = message.getInt("Tag");
    const int32_t count = colors_ ? colors_->countColors() : 0;
    if (tag == kDefaultColorTag || (tag >= kFirstColorTag && tag < kFirstColorTag + count)) {
        FRef<GAction> action = FRef<GAction>::adopt(new GAction("Color", "Apply"));
        action->setObject("ColorSet", colors_.get(), false);
        action->setInt("ColorIndex", tag == kDefaultColorTag ? -1 : tag - kFirstColorTag);
        action->dispatch();
        return 1;
    }
    if (tag == kSetupTag) {
        if (runSetup()) {
            FRef<GAction> action = FRef<GAction>::adopt(new GAction("Color", "Setup Changed"));
            action->setObject("ColorSet", colors_.get(), false);
            action->dispatch();
        }
        return 1;
    }
    return FShared::handleMessage(message);
}

bool PColorMenuController::runSetup()
{
    PColorController* colors = PColorController::get();
    FRef<PEventColorSetupController> dialog = FRef<PEventColorSetupController>::adopt(new PEventColorSetupController(
        colors ? colors->getStandardColors() : nullptr, colors_.get(), "ColorSetupDialog"));
    CmCString title;
    dialog->getTitle(title);
    dialog->runDialog(kDialogStyle, title.getText());
    return dialog->isAccepted();
}

void PColorMenuController::update(CmObject* sender, int32_t code)
{
    if (sender != colors_.get() || !sender) {
        FShared::update(sender, code);
        return;
    }
    if (!menuValue_)
        return;
    if (UMenu* menu = menuValue_->getMenu()) {
        menu->removeAllItems();
        buildMenu(*menu);
        menuValue_->updateRange();
    }
}

// ---- the set-up dialog --------------------------------------------------------------------------

PEventColorSetupController::PEventColorSetupController(UColorSet* standardSet, UColorSet* editedSet,
                                                       const char* templateName)
    : UColorSetupController(standardSet, editedSet, templateName)
{
}

PEventColorSetupController::~PEventColorSetupController()
{
    if (asDefault_)
        asDefault_->setTarget(nullptr, 0);
}

UValue* PEventColorSetupController::getValue(const char* name)
{
    if (name && std::strcmp(name, "asDefault") == 0) {
        if (!asDefault_) {
            asDefault_ = FRef<UValue>::adopt(new UIntValue(0, 1));
            asDefault_->setTarget(this, kAsDefaultTag);
        }
        return asDefault_.get();
    }
    return UColorSetupController::getValue(name);
}

void PEventColorSetupController::update(CmObject* sender, int32_t code)
{
    if (sender && sender == asDefault_.get())
        return; // read when the dialog closes with OK
    UColorSetupController::update(sender, code);
    // Only OK stores the default, and a copy of its own: the working copy belongs to this dialog.
    if (isAccepted() && asDefault_ && asDefault_->getValue() != 0 && getWorkingSet()) {
        FDefaults* section = PColorController::getSection();
        if (section)
            section->setObject(PColorController::kEventColorsKey, new UColorSet(*getWorkingSet()));
        asDefault_->setValue(0); // stored once
    }
}
