// GApplication: recent-documents menus, auto-save timing, the start-up action and the settings of
// the section "GApplication".
#include <unistd.h>

#include <memory>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmainloop.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/base/gdocument.h"
#include "frame/graphed/app/gopendocumentoptions.h"
#include "frame/graphed/app/grecentdocuments.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/storage/ffiletype.h"

namespace {
constexpr const char* kSection = "GApplication";
constexpr const char* kStateKey = "Auto Save State";
constexpr const char* kIntervalKey = "Auto Save Interval";
constexpr const char* kActionKey = "Startup Action";

// The folder of the running program ("" when it cannot be told).
std::string programFolder()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, size_t(length));
    return path.substr(0, path.rfind('/') + 1);
}

std::string shortened(const std::string& text)
{
    return text.size() > 95 ? text.substr(0, 46) + "..." + text.substr(text.size() - 46) : text;
}
} // namespace

// --- Recent documents ---

UMenu* GApplication::createRecentMenu(const char* title)
{
    auto* menu = new UMenu(title, 0);
    recentMenus_.push_back(menu);
    if (getWindowMode() == 1) {
        rebuildRecentMenu(menu);
        return menu;
    }
    if (UMenu* file = getFileMenu()) {
        const int32_t n = file->countItems();
        if (n < 3) {
            file->addSubMenu(menu);
        } else {
            file->insertSubMenu(menu, n - 2);
            file->insertItem(n - 2, "~-~");
        }
    }
    return menu;
}

bool GApplication::addRecentDocument(const FNPath* path)
{
    if (GRecentDocumentPaths::get().add(path))
        rebuildRecentMenu(nullptr);
    return true;
}

void GApplication::rebuildRecentMenu(UMenu* only)
{
    GRecentDocumentPaths& recent = GRecentDocumentPaths::get();
    for (UMenu* menu : recentMenus_) {
        if (only && menu != only)
            continue;
        menu->removeAllItems();
        for (int32_t i = 0; i < recent.count(); ++i) {
            FNPath* path = recent.at(i);
            if (!path)
                continue;
            CmCString full;
            path->getFullPath(full);
            const std::string text = std::to_string(i + 1) + " " + shortened(full.getText());
            menu->addItem(text.c_str(), i, &recent);
        }
        for (int32_t i = 0; i < menu->countItems() && i < 9; ++i)
            menu->getItem(i)->setMnemonic(uint16_t('1' + i));
        menu->setEnabled(menu->countItems() > 0);
    }
}

// --- Auto save ---

void GApplication::setAutoSave(bool on)
{
    if (on == autoSave_)
        return;
    autoSave_ = on;
    FMainLoop* loop = FMainLoop::get();
    if (UApplication::get() != this || !loop)
        return;
    if (on) {
        lastAutoSave_ = UController::getTicks();
        loop->addIdleListener(this);
    } else {
        loop->removeIdleListener(this);
    }
}

bool GApplication::takeAutoSaveTurn()
{
    const int32_t now = UController::getTicks();
    if (!autoSave_ || now - lastAutoSave_ <= autoSaveInterval_)
        return false;
    lastAutoSave_ = now;
    return true;
}

// --- Settings ---

void GApplication::setSettingsDefaults(int32_t windowMode)
{
    FDefaults* section = FDefaultPool::get()->getSection(kSection, 0, true);
    if (!section)
        return;
    section->setDefaultInt(kStateKey, 0);
    section->setDefaultInt(kIntervalKey, kDefaultAutoSaveInterval);
    section->setDefaultInt(kActionKey, windowMode == 1 ? 5 : 0);
}

void GApplication::writeSettings()
{
    GApplication* application = get();
    FDefaults* section = application ? FDefaultPool::get()->getSection(kSection, 0, true) : nullptr;
    if (!section)
        return;
    section->setInt(kStateKey, application->autoSave_ ? 1 : 0);
    section->setInt(kIntervalKey, application->autoSaveInterval_);
    section->setInt(kActionKey, application->startupAction_);
}

// --- Start-up ---

void GApplication::startup()
{
    lastAutoSave_ = 0;
    FDefaultPool* pool = FDefaultPool::get();
    int32_t state = autoSave_ ? 1 : 0;
    pool->findInt(kSection, kStateKey, &state);
    pool->findInt(kSection, kIntervalKey, &autoSaveInterval_);
    pool->findInt(kSection, kActionKey, &startupAction_);
    setAutoSave(state != 0);
    UApplication::startup();
    rebuildRecentMenu(nullptr);
    if (getDocuments().empty())
        runStartupAction();
}

void GApplication::runStartupAction()
{
    UController* controller = UController::get();
    int32_t action = startupAction_ + (getWindowMode() == 1 ? 1 : 0);
    if (controller && (controller->getModifiers() & 4))
        action = kShowOpenOptions;
    switch (action) {
    case kDoNothing:
        break;
    case kOpenLast:
        if (FNPath* last = GRecentDocumentPaths::get().at(0)) {
            FNPath copy(*last);
            openDocument(&copy, false);
        }
        break;
    case kOpenDefault: {
        FNPath path(programFolder().c_str(), FNPath::kFolder);
        path.descend("default", FNPath::kFile);
        const FFileType& type = getDocumentFileType();
        if (type.getExtension().getLength() > 0) {
            std::string name = std::string("default.") + type.getExtension().getText();
            path.ascend();
            path.descend(name.c_str(), FNPath::kFile);
        }
        openDocument(&path, false);
        break;
    }
    case kShowOpenDialog:
        openDocument(nullptr, false);
        break;
    case kShowTemplateDialog:
        newDocument(nullptr);
        break;
    default:
        showOpenOptions();
        break;
    }
}

void GApplication::showOpenOptions()
{
    if (GOpenDocumentOptions::isOpen())
        return;
    auto* dialog = new GOpenDocumentOptions;
    dialog->runModal();
    dialog->release();
}
