// UController: the main menu bar: showing it in the frame, its updates after each message, greying
// while a modal window runs, and opening its menus from the keyboard.
#include <cctype>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindow.h"

namespace {
constexpr uint8_t kF10 = UKeys::kF1 + 9;
} // namespace

void UController::setMenuBar(UMenuBar* bar)
{
    if (bar == menuBar_.get())
        return;
    if (menuBar_) {
        const FRef<UMenuBar> old = std::move(menuBar_);
        old->detach();
    }
    if (bar) {
        menuBar_ = FRef<UMenuBar>::retain(bar);
        bar->attach(nullptr);
        if (modalWindow_)
            bar->setAllGreyed(true); // a bar set while a modal window runs starts grey too
    }
}

void UController::invalidateMenuBar()
{
    if (menuBar_)
        menuBar_->setUpdatePending();
}

void UController::updateMenuBar()
{
    if (menuBar_ && menuBar_->isUpdatePending())
        menuBar_->update();
}

void UController::greyMenuBar(bool greyed)
{
    if (menuBar_)
        menuBar_->setAllGreyed(greyed);
}

bool UController::openMenuBarByKey(const UKeyCode& key)
{
    if (modalLoopRunning_ || modalWindow_)
        return false;
    UMenuBar* bar = menuBar_.get();
    UView* front = site_->getFrontWindow();
    if (front && front->isKindOf<UWindow>())
        if (UMenuBar* own = static_cast<UWindow*>(front)->getMenuBar())
            bar = own;
    if (!bar || bar->countMenus() == 0)
        return false;
    if (key.code == kF10 && key.modifiers == 0)
        return bar->trackMenu(0);
    const auto character = static_cast<unsigned char>(key.character);
    if (key.code != 0 || key.modifiers != UKeyCode::kAlt || character >= 0x80 || !std::isalnum(character))
        return false;
    const int wanted = std::toupper(character);
    for (int32_t i = 0; i < bar->countMenus(); ++i) {
        const uint16_t mnemonic = bar->getMenu(i)->getMnemonic();
        if (mnemonic != 0 && mnemonic < 0x80 && std::toupper(mnemonic) == wanted)
            return bar->trackMenu(i);
    }
    return false;
}
