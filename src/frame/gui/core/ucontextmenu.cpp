// UContextMenu: collecting the items from a view and its ancestors, and running the popup.
#include "frame/gui/core/ucontextmenu.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UContextMenu, 1)

namespace {
UContextMenu::CommandItemMaker commandItemMaker = nullptr;
} // namespace

void UContextMenu::setCommandItemMaker(CommandItemMaker maker) { commandItemMaker = maker; }
UContextMenu::CommandItemMaker UContextMenu::getCommandItemMaker() { return commandItemMaker; }

UContextMenu::UContextMenu(const char* title, UView* owner)
    : menu_(new UMenu(title, UMenu::kPlain)), owner_(owner)
{
}

UContextMenu::~UContextMenu()
{
    menu_->release();
    for (GAction* action : actions_)
        action->release();
}

int32_t UContextMenu::countItems() const { return menu_->countItems(); }

UMenuItem* UContextMenu::addCommand(const char* category, const char* name, const char* title, int32_t tag,
                                    UBitmap* icon, intptr_t data)
{
    CmObject* application = UController::get() ? UController::get()->getApplication() : nullptr;
    if (!commandItemMaker || !application || !application->isKindOf("GApplication"))
        return nullptr;
    return commandItemMaker(menu_, category, name, title ? title : name, tag, icon, data);
}

UMenuItem* UContextMenu::addItem(const char* text, int32_t tag, CmObject* receiver, UBitmap* icon, intptr_t data)
{
    return menu_->addItem(text, tag, receiver, icon, data);
}

UMenuItem* UContextMenu::addSubMenu(UMenu* subMenu) { return subMenu ? menu_->addSubMenu(subMenu) : nullptr; }

UMenuItem* UContextMenu::addAction(GAction* action, const char* text, UBitmap* icon, intptr_t data)
{
    if (!action)
        return nullptr;
    UMenuItem* item = menu_->addItem(text, countActions(), this, icon, data);
    if (!item)
        return nullptr;
    action->retain();
    actions_.push_back(action);
    return item;
}

int32_t UContextMenu::handleMessage(FMessage& message)
{
    if (!message.isId(FMessageId::kMenuItem))
        return 0;
    const int32_t tag = message.getInt("Tag");
    if (tag < 0 || tag >= countActions() || !owner_)
        return 0;
    FMessage request(kActionExecute);
    request.setObject("Action", actions_[static_cast<size_t>(tag)], false);
    return owner_->handleMessage(request);
}

bool UContextMenu::popup(UView* view, bool atMouse)
{
    UView* window = owner_ ? owner_->getWindow() : nullptr;
    UPoint screen(0, 0);
    if (atMouse && UController::get())
        screen = UController::get()->getMousePosition();
    else if (!atMouse && view)
        view->localToScreen(screen);

    bool taken = false;
    if (view) {
        FMessage request(kContextMenuRequest);
        request.setObject("ContextMenu", this, false);
        request.setObject("BaseView", view, false);
        request.setObject("Window", window, false);
        int32_t lastCount = 0;
        UMenuItem* lastSeparator = nullptr;
        for (UView* asked = view; asked; asked = asked->getParent()) {
            // A separator between the contributions of two views; none before the first one.
            if (countItems() != lastCount) {
                lastSeparator = addItem("~-~");
                lastCount = countItems();
            }
            UPoint where = screen;
            asked->screenToLocal(where);
            request.setObject("Where", &where, false);
            const int32_t answer = asked->handleMessage(request);
            request.setObject("Where", nullptr, false);
            if (answer == -1)
                return false;
            if (answer == 1) {
                taken = true;
                break;
            }
        }
        if (lastSeparator && countItems() > 0 && menu_->getItem(countItems() - 1) == lastSeparator)
            menu_->removeItem(lastSeparator);
    }
    if (countItems() == 0)
        return taken;
    if (window && window->isKindOf<UWindow>()) {
        auto* host = static_cast<UWindow*>(window);
        if (!host->isFrontWindow())
            host->bringToFront();
    }
    menu_->popup(screen);
    return true;
}
