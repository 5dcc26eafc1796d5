// The program's application object: the settings store, its menus and splash, and start-up and
// shut-down around the framework's run; and the crash message's own small application.
#include "program/papp.h"

#include <sys/stat.h>

#include "devices/pstudio.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fmessage.h"
#include "frame/base/fthreadlist.h"
#include "frame/base/gdocument.h"
#include "frame/base/fworkerthread.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gappservices.h"
#include "frame/graphed/app/ghtmlbrowser.h"
#include "frame/graphed/app/gskinpref.h"
#include "frame/graphed/app/uaboutdialog.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uwindowmenu.h"
#include "project/parrange.h"
#include "project/parrwindow.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/gui/skins/uiwizard.h"
#include "platform/window/windowsystem.h"
#include "program/papptexts.h"
#include "program/pcolorscheme.h"
#include "program/pmenutexts.h"
#include "program/peventscheme.h"
#include "transport/tgtransport.h"
#include "transport/ui/ttransportwindowfactory.h"

OX_REGISTER_CLASS(PApplication, 0)

namespace {
// The start-up statuses the splash shows after "Initializing: ".
UTranslatableString gResources("Resources");
UTranslatableString gDefaultValues("Default Values");
UTranslatableString gHelpSystem("Help System");
UTranslatableString gComponents("Components");
UTranslatableString gDevices("Devices");

// Modifier codes of the tool modifier sets: bits 1 Shift, 2 Alt, 4 Ctrl.
constexpr int32_t kAlt = 2, kShiftAlt = 3, kCtrl = 4, kAltCtrl = 6;

bool fileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The application's part in the menus and keys: a dying menu is forgotten by the application and
// the command manager (its macro menus), and a key nobody took is a shortcut of the main menu bar or
// runs the command bound to it.
void menuDestroyed(UMenu* menu)
{
    if (UApplication* application = UApplication::get())
        application->menuDestroyed(menu);
}
bool applicationKeyDown(const UKeyCode& key)
{
    UApplication* application = UApplication::get();
    return (application && application->handleMenuKey(key)) || GCommandManager::get().handleKey(key);
}
} // namespace

PApplication::PApplication() : GApplication(0, kApplicationName, true)
{
    threads_ = std::make_unique<FThreadList>("GUI");
    registerPerformancePanel();
    if (!TGTransport::get())
        transport_ = new TGTransport;
    projects_ = FRef<MProject>::adopt(new MProject);
    MProject::setInstance(projects_.get());
    if (!FWorkerThread::getDefault())
        worker_ = new FWorkerThread();
    // Link views and the help open web addresses through the one global browser.
    browser_ = new GHTMLBrowser(1);
    GHTMLBrowser::setGlobal(browser_);
    setVersion(kVersion, kBuild);
    UIWizard::getInstance()->define(kSkinSymbol);
    // This program offers no macros: stored ones are not loaded.
    GCommandManager::get().setMacrosEnabled(false);
    UMenu::setDestroyListener(::menuDestroyed);
    UDesktopSite::setApplicationKeyHandler(applicationKeyDown);
    // A project's editor of kind 0 is its project window.
    PArrangement::setEditorFactory(openProjectWindow);
}

PApplication::~PApplication()
{
    if (!projects_)
        return; // a copy installed nothing
    closeAbout();
    unregisterPerformancePanel();
    GAppServices::stopAll();
    UMenu::setDestroyListener(nullptr);
    UDesktopSite::setApplicationKeyHandler(nullptr);
    PArrangement::setEditorFactory(nullptr);
    // The application's undo history goes first; the documents and their roots go before the
    // singletons they use.
    if (GActionProcessorBase* processor = getActionProcessor())
        processor->clear();
    if (MProject::getInstance() == projects_.get())
        MProject::setInstance(nullptr);
    projects_.reset();
    if (worker_) {
        worker_->stop();
        worker_ = nullptr;
    }
    delete transport_;
    transport_ = nullptr;
    if (GHTMLBrowser::getGlobal() == browser_)
        GHTMLBrowser::setGlobal(nullptr);
    delete browser_;
    browser_ = nullptr;
    threads_.reset();
}

int PApplication::start(bool withFrame)
{
    FRef<PApplication> application = FRef<PApplication>::adopt(new PApplication);
    application->withFrame_ = withFrame;
    application->run();
    return 0;
}

std::unique_ptr<platform::WindowSystem> PApplication::createWindowSystem()
{
    return withFrame_ ? UApplication::createWindowSystem() : nullptr;
}

int32_t PApplication::run()
{
    const int32_t result = GApplication::run();
    storeStudio();
    if (settingsOpen_) {
        FDefaultPool* settings = FDefaultPool::get();
        settings->saveAll();
        settings->removeAll();
        settingsOpen_ = false;
    }
    stopStudio();
    FTerminator::runAll();
    return result;
}

void PApplication::loadResources()
{
    setStartupStatus(gResources.getText());
    if (!loadSkin()) {
        // A packed skin that is there but broken: the program ends before any window shows.
        setStartupAbort(true);
        return;
    }
    MEventImageScheme::setDefault(new POxbeamEventImageScheme);
    GSelectTool::registerDragModifiers(kAlt, kShiftAlt, kCtrl);
    GSelectTool::addModifier("Slip Event", kAltCtrl);

    setStartupStatus(gDefaultValues.getText());
    FDefaultPool* settings = FDefaultPool::get();
    settings->open(FDefaultPool::kStoreName, kApplicationName, FDefaultPool::kStoreVersion);
    settings->restoreAll();
    settingsOpen_ = true;
}

bool PApplication::loadSkin()
{
    UIWizard* wizard = UIWizard::getInstance();
    const std::string packed = findResourceFile("skin.qrf");
    if (fileExists(packed)) {
        skinPath_ = packed;
        if (wizard->loadDescription(packed.c_str())) {
            offerSkins();
            return true;
        }
        fLog(FLog::kGeneral, "The skin %s cannot be loaded: %s", packed.c_str(), wizard->getErrorText().c_str());
        return false;
    }
    const std::string description = findResourceFile("skin/skin.xml");
    if (!fileExists(description)) {
        fLog(FLog::kGeneral, "No skin found: the program starts with its built-in look");
        return true;
    }
    skinPath_ = description;
    if (!wizard->loadDescription(description.c_str()))
        fLog(FLog::kGeneral, "The skin %s cannot be loaded: %s", description.c_str(), wizard->getErrorText().c_str());
    else
        offerSkins();
    return true;
}

void PApplication::offerSkins()
{
    // The skin manager lists our skin and the packs below the program's "Skins" folder on the
    // preference page "User Interface-Skins", where the user chooses among them.
    auto* manager = new FSkinManager(kApplicationName);
    if (UIDescription* loaded = UIWizard::getInstance()->getDescription())
        manager->setCurrentSkin(skinPath_.c_str(), *loaded);
    setSkinManager(manager);
    if (!skinPageRegistered_)
        skinPageRegistered_ = GSkinPreference::registerPreference();
}

bool PApplication::createDrawDevices()
{
    FRef<UScheme> scheme = FRef<UScheme>::adopt(new PeloraScheme);
    FRef<UScheme> menus = FRef<UScheme>::adopt(new UScheme);
    UScheme::installSchemes(scheme.get(), scheme.get(), menus.get());
    return true;
}

void PApplication::startup()
{
    // Help and components have no start-up work of their own here yet; the splash still names them
    // so the order the user sees stays the same.
    setStartupStatus(gHelpSystem.getText());
    setStartupStatus(gComponents.getText());
    setStartupStatus(gDevices.getText());
    startStudio();
    // The editing application's start-up reads its settings (auto save, its interval, the start-up
    // action) and fills the recent projects before the framework's.
    GApplication::startup();
    openTransportPanelAtStartUp();
    GAppServices::startAll();
}

void PApplication::menuDestroyed(UMenu* menu)
{
    if (menu == devicesMenu_)
        devicesMenu_ = nullptr;
    GApplication::menuDestroyed(menu);
    GCommandManager::get().removeMacroMenu(menu);
}

bool PApplication::showAbout(bool splash)
{
    const char* title = splash ? apptext::initializingTitle.getText() : menutext::help::aboutOxbeamZq.getText();
    auto* dialog = new UAboutDialog(splash, title, kSplashPicture, true);
    const URect content = dialog->getContentRect();
    // The version at the bottom left, the start-up status at the bottom right of the picture.
    const std::string version = std::string(kApplicationName) + " " + kVersion;
    dialog->addLabel(URect(12, content.bottom - 26, content.right / 2, content.bottom - 8), version.c_str(), nullptr, 0);
    if (splash)
        dialog->setStatusLabel(dialog->addLabel(
            URect(content.right / 2, content.bottom - 26, content.right - 12, content.bottom - 8), "", nullptr, 0));
    if (splash) {
        closeAbout();
        setAboutWindow(dialog);
        dialog->open();
        return true;
    }
    dialog->open(); // runs until a click ends it
    dialog->release();
    return true;
}

void PApplication::setStartupStatus(const char* text)
{
    UWindow* about = getAboutWindow();
    if (!about || !about->isKindOf<UModalDialog>())
        return;
    std::string line = apptext::initializingStatus.getText();
    if (text && *text)
        line += text;
    static_cast<UAboutDialog*>(about)->setStatusText(line.c_str());
}

namespace {
// Shows one alert in front of a frame of its own and quits; nothing of the program's start-up runs.
class CrashMessageApplication : public UApplication {
public:
    explicit CrashMessageApplication(const char* text)
        : UApplication(0, "Oxbeam ZQ Crash Report", true), text_(text ? text : "")
    {
    }
    CrashMessageApplication(const CrashMessageApplication&) = delete;
    CrashMessageApplication& operator=(const CrashMessageApplication&) = delete;

protected:
    bool runInitializers() override
    {
        FInitializer::discardAll();
        return true;
    }
    int32_t runWithoutWindows() override
    {
        fLog(FLog::kGeneral, "%s", text_.c_str());
        return 0;
    }
    const char* getCommandLine() const override { return ""; }
    void startup() override
    {
        UApplication::startup();
        UAlert::show(text_.c_str());
        if (UController* controller = getController())
            controller->quit();
    }

private:
    std::string text_;
};
} // namespace

int showCrashMessage(const char* text)
{
    FRef<CrashMessageApplication> application = FRef<CrashMessageApplication>::adopt(new CrashMessageApplication(text));
    application->run();
    return 0;
}
