// The program's application object: the settings store, start-up and shut-down around the run
// of the frame window.
#include "program/papp.h"

#include <memory>

#include "engine/mproject.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/gui/core/umenu.h"
#include "platform/window/menusystem.h"
#include "platform/window/sessionwatch.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(PApplication, 0)

namespace {
// The application's part in the menus and keys: a dying menu is forgotten by the command manager
// (its macro menus), and a key nobody took runs the command bound to it.
void menuDestroyed(UMenu* menu) { GCommandManager::get().removeMacroMenu(menu); }
bool applicationKeyDown(const UKeyCode& key) { return GCommandManager::get().handleKey(key); }
} // namespace

PApplication::PApplication() : projects_(new MProject)
{
    MProject::setInstance(projects_);
    // This program offers no macros: stored ones are not loaded.
    GCommandManager::get().setMacrosEnabled(false);
    UMenu::setDestroyListener(menuDestroyed);
    UDesktopSite::setApplicationKeyHandler(applicationKeyDown);
}

PApplication::~PApplication()
{
    if (!projects_)
        return; // a copy installed nothing
    UMenu::setDestroyListener(nullptr);
    UDesktopSite::setApplicationKeyHandler(nullptr);
    if (MProject::getInstance() == projects_)
        MProject::setInstance(nullptr);
    projects_->release();
}

int PApplication::start(bool withFrame)
{
    FRef<PApplication> application = FRef<PApplication>::adopt(new PApplication);
    application->withFrame_ = withFrame;
    application->run();
    return 0;
}

bool PApplication::run()
{
    // Host classes that sources registered before the host class tables existed.
    FHostClassEntry::runDeferredRegistrations();
    FDefaultPool* settings = FDefaultPool::get();
    settings->open(FDefaultPool::kStoreName, kApplicationName, FDefaultPool::kStoreVersion);
    settings->restoreAll();
    const bool started = FInitializer::runAll(); // the pending list is gone either way
    if (started && withFrame_)
        runFrame();
    settings->saveAll();
    settings->removeAll();
    FTerminator::runAll();
    return started;
}

bool PApplication::runFrame()
{
    std::unique_ptr<platform::WindowSystem> system = platform::WindowSystem::createX11();
    if (!system)
        return false;
    UDesktop::readMonitors(*system);
    URect screen(0, 0, 1024, 768);
    for (const platform::MonitorInfo& monitor : system->getMonitors())
        if (monitor.primary)
            screen = URect(monitor.bounds.left, monitor.bounds.top, monitor.bounds.right, monitor.bounds.bottom);
    FRef<UDesktop> desktop = FRef<UDesktop>::adopt(new UDesktop);
    UController controller;
    ULayerQueue queue(*system, [&controller] { return controller.now(); });
    controller.setMessageSource(&queue);
    // The end of the desktop session quits the way the user's quit does, so the user can save.
    platform::SessionWatch session(*system);
    session.start();
    UFrameWindow frame(kApplicationName);
    system->setHandler([&frame](const platform::Event& event) {
        frame.onEvent(event);
        return intptr_t(0);
    });
    if (frame.create(*system, screen)) {
        frame.createMenuBar(controller);
        frame.show();
        controller.run(this);
    }
    desktop->closeAllWindows();
    controller.setMenuBar(nullptr);
    session.stop();
    frame.saveAndDestroy();
    system->setHandler(nullptr);
    controller.setMessageSource(nullptr);
    platform::MenuSystem::get().attach(nullptr);
    return true;
}
