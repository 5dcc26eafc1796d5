// The program's application object: the settings store, start-up and shut-down around the (for
// now empty) run.
#include "program/papp.h"

#include "engine/mproject.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/finitializer.h"
#include "frame/graphed/gcommandmanager.h"
#include "frame/gui/udesktopsite.h"
#include "frame/gui/ukeycode.h"
#include "frame/gui/umenu.h"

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

int PApplication::start()
{
    FSharedPtr<PApplication> application(new PApplication);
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
    settings->saveAll();
    settings->removeAll();
    FTerminator::runAll();
    return started;
}
