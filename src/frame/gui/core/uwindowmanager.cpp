// UWindowManager: the list of layouts, factories, layout commands and the settings file.
#include "frame/gui/core/uwindowmanager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gcommandhandlers.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/unewlayoutdialog.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fsettingsfiles.h"

OX_REGISTER_CLASS(UWindowManager, 0)

namespace {

// Runs a layout capture or apply on behalf of the project file: the screen size then counts.
class BusyScope {
public:
    explicit BusyScope(int32_t& flags) : flags_(flags), was_(flags & UWindowManager::kBusy) { flags_ |= UWindowManager::kBusy; }
    ~BusyScope() { flags_ = (flags_ & ~UWindowManager::kBusy) | was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int32_t& flags_;
    int32_t was_;
};

bool gInstalled = false;
// Constant-initialised, so the registrar that the commands set at static initialisation stays.
UWindowManager::CommandRegistrar gCommandRegistrar = nullptr;

void loadHook()
{
    if (gInstalled)
        UWindowManager::getInstance().loadSettings();
}

void saveHook()
{
    if (gInstalled)
        UWindowManager::getInstance().saveSettings();
}

} // namespace

UWindowManager::~UWindowManager() = default;

void UWindowManager::install()
{
    if (gInstalled)
        return;
    gInstalled = true;
    GCommandHandlers::addHandler(&getInstance());
    registerCommands();
    FDefaultPool::addLoadHook(loadHook);
    FDefaultPool::addSaveHook(saveHook);
}

bool UWindowManager::isInstalled() { return gInstalled; }

void UWindowManager::setCommandRegistrar(CommandRegistrar registrar) { gCommandRegistrar = registrar; }

void UWindowManager::registerCommands()
{
    if (gCommandRegistrar)
        gCommandRegistrar();
}

UWindowManager& UWindowManager::getInstance()
{
    // Lives to the end of the program: factories may unregister during static destruction.
    static UWindowManager* manager = new UWindowManager;
    return *manager;
}

void UWindowManager::addFactory(UWindowFactory* factory)
{
    if (factory && std::find(factories_.begin(), factories_.end(), factory) == factories_.end())
        factories_.push_back(factory);
}

void UWindowManager::removeFactory(UWindowFactory* factory)
{
    factories_.erase(std::remove(factories_.begin(), factories_.end(), factory), factories_.end());
}

UWindowFactory* UWindowManager::findFactory(const char* id) const
{
    if (!id)
        return nullptr;
    for (UWindowFactory* factory : factories_) {
        const char* own = factory->getFactoryID();
        if (own && std::strcmp(own, id) == 0)
            return factory;
    }
    return nullptr;
}

UWindowFactory* UWindowManager::findFactoryFor(UWindow* window) const
{
    if (!window)
        return nullptr;
    for (UWindowFactory* factory : factories_)
        if (factory->ownsWindow(window))
            return factory;
    return nullptr;
}

UMenu* UWindowManager::createLayoutsMenu()
{
    auto* menu = new UMenu("Window Layouts");
    if (!isEnabled())
        return menu;
    menu->addItem("New...", kNewTag, this, nullptr, 0);
    menu->addItem("Organize...", kOrganizeTag, this, nullptr, 0);
    const std::string recapture = active_ ? "Recapture " + active_->getName() : std::string("Recapture Layout");
    // Without an active layout the item is there but chosen does nothing (recapture answers false).
    menu->addItem(recapture.c_str(), kRecaptureTag, this, nullptr, 1);
    menu->addItem("~-~", 0, nullptr, nullptr, 0);
    for (int32_t i = 0; i < getLayoutCount(); ++i) {
        if (i == 9) {
            menu->addItem("More...", kOrganizeTag, this, nullptr, 0);
            break;
        }
        const std::string text = std::to_string(i + 1) + " - " + getLayoutName(i);
        menu->addItem(text.c_str(), kFirstLayoutTag + i, this, nullptr, 1);
    }
    return menu;
}

void UWindowManager::announceChange() { FDependencies::notify(this, 1); }

void UWindowManager::setActiveLayout(UWindowLayout* layout)
{
    if (layout == active_)
        return;
    active_ = layout;
    announceChange();
}

UWindowLayout* UWindowManager::getLayout(int32_t index) const
{
    return index >= 0 && index < getLayoutCount() ? layouts_[static_cast<size_t>(index)].get() : nullptr;
}

const char* UWindowManager::getLayoutName(int32_t index) const
{
    const UWindowLayout* layout = getLayout(index);
    return layout ? layout->getName().c_str() : "Not found";
}

int32_t UWindowManager::getActiveLayoutIndex() const
{
    for (size_t i = 0; i < layouts_.size(); ++i)
        if (layouts_[i].get() == active_)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t UWindowManager::newLayout() { return newLayout(false); }

int32_t UWindowManager::newLayout(bool askName)
{
    auto layout = std::make_unique<UWindowLayout>();
    layout->setName("Layout " + std::to_string(layouts_.size() + 1));
    if (!layout->capture(nullptr))
        return -1;
    if (askName) {
        std::string name = layout->getName();
        if (!UNewLayoutDialog::ask("New Window Layout", name))
            return -1;
        layout->setName(name);
    }
    active_ = layout.get();
    layouts_.push_back(std::move(layout));
    announceChange();
    return askName ? 1 : getLayoutCount() - 1;
}

bool UWindowManager::activateLayout(int32_t index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    setActiveLayout(layout);
    layout->apply(nullptr);
    return true;
}

bool UWindowManager::removeLayout(int32_t index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    if (active_ == layout)
        active_ = nullptr;
    layouts_.erase(layouts_.begin() + index);
    announceChange();
    return true;
}

bool UWindowManager::renameLayout(int32_t index, const char* name)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout || !name)
        return false;
    layout->setName(name);
    announceChange();
    return true;
}

bool UWindowManager::recaptureActiveLayout()
{
    if (!active_)
        return false;
    // The dialog lets the name change on the way; cancelled, nothing changes.
    std::string name = active_->getName();
    if (!UNewLayoutDialog::ask("Recapture Layout", name))
        return false;
    active_->setName(name);
    active_->capture(nullptr);
    announceChange();
    return true;
}

bool UWindowManager::moveLayout(int32_t from, int32_t to)
{
    if (!getLayout(from) || !getLayout(to))
        return false;
    auto layout = std::move(layouts_[static_cast<size_t>(from)]);
    layouts_.erase(layouts_.begin() + from);
    layouts_.insert(layouts_.begin() + to, std::move(layout));
    announceChange();
    return true;
}

std::unique_ptr<UWindowLayout> UWindowManager::captureLayout(CmObject* context)
{
    BusyScope busy(flags_);
    auto layout = std::make_unique<UWindowLayout>();
    if (!layout->capture(context))
        return nullptr;
    return layout;
}

bool UWindowManager::restoreLayout(UWindowLayout* layout, CmObject* context)
{
    if (!layout)
        return false;
    BusyScope busy(flags_);
    return layout->apply(context);
}

bool UWindowManager::applyLayout(UWindow* window, CmObject* context, UWindowLayout* layout)
{
    bool restored = false;
    {
        BusyScope busy(flags_);
        restored = layout && layout->applyToWindow(context, window);
    }
    if (!restored && window) {
        window->show();
        window->bringToFront();
    }
    return restored;
}

int32_t UWindowManager::runCommand(const char* name)
{
    if (!name)
        return 0;
    if (std::strcmp(name, "New") == 0)
        newLayout(true);
    else if (std::strcmp(name, "Recapture") == 0)
        recaptureActiveLayout();
    else if (std::strcmp(name, "Organize") == 0)
        openOrganizer();
    else if (std::strncmp(name, "Layout", 6) == 0 && std::strlen(name) > 7) {
        const long number = std::strtol(name + 7, nullptr, 10);
        if (number >= 1 && number <= getLayoutCount())
            activateLayout(static_cast<int32_t>(number - 1));
    }
    return 1;
}

int32_t UWindowManager::handleMessage(FMessage& message)
{
    if (message.isId(kActionMessage)) {
        auto* action = dynamic_cast<GAction*>(message.getObject("Action"));
        if (!action || std::strcmp(action->getCategory().getText(), "Window Layout") != 0)
            return 0;
        if (!isEnabled())
            return -1;
        return runCommand(action->getName().getText());
    }
    if (message.isId(kMenuItemMessage)) {
        if (!isEnabled())
            return -1;
        const int32_t tag = message.getInt("Tag");
        if (tag == kNewTag)
            newLayout(true);
        else if (tag == kRecaptureTag)
            recaptureActiveLayout();
        else if (tag == kOrganizeTag)
            openOrganizer();
        else if (tag >= kFirstLayoutTag)
            activateLayout(tag - kFirstLayoutTag);
        return 1;
    }
    return -1;
}

bool UWindowManager::store(FAttributes& attributes)
{
    for (const auto& layout : layouts_) {
        auto* set = new FAttributes;
        layout->store(*set);
        attributes.appendAttributes("Layouts", set);
    }
    return true;
}

bool UWindowManager::restore(FAttributes& attributes)
{
    // Everything is read first, so a damaged file leaves the user's list as it was.
    std::vector<std::unique_ptr<UWindowLayout>> layouts;
    while (FAttributes* set = attributes.getNextAttributes("Layouts")) {
        auto layout = std::make_unique<UWindowLayout>();
        const bool read = layout->restore(*set);
        set->release();
        if (!read) {
            attributes.rewindList("Layouts");
            return false;
        }
        layouts.push_back(std::move(layout));
    }
    layouts_ = std::move(layouts);
    active_ = nullptr;
    announceChange();
    return true;
}

bool UWindowManager::loadSettings()
{
    return loadXmlSettings(kWindowLayoutsSettings.fileName, kWindowLayoutsSettings.documentName, *this);
}

bool UWindowManager::saveSettings()
{
    return saveXmlSettings(kWindowLayoutsSettings.fileName, kWindowLayoutsSettings.documentName, *this);
}
