// The framework application: start-up sequence, splash wait, default menus, command-line documents and
// the windows of one run.
#include "frame/graphed/app/uapplication.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "collect/cmcontainer.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fentry.h"
#include "frame/base/fexception.h"
#include "frame/base/fhostclasses.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/uresloader.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ulayerqueue.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/skins/fskinmanager.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/gui/skins/ulanguage.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"
#include "platform/window/menusystem.h"
#include "platform/window/sessionwatch.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UApplication, 0)

namespace {
UTranslatableString gApplication("Application");
UTranslatableString gInvalidSkin("'%s' is no valid skin file for this application!");
UTranslatableString gApplicationFile("File");
UTranslatableString gNew("New");
UTranslatableString gApplicationOpen("Open...");
UTranslatableString gClose("Close");
UTranslatableString gSave("Save");
UTranslatableString gSaveAs("Save As...");
UTranslatableString gRevert("Revert");
UTranslatableString gApplicationQuit("Quit");
UTranslatableString gApplicationEdit("Edit");
UTranslatableString gApplicationUndo("Undo");
UTranslatableString gApplicationRedo("Redo");
UTranslatableString gCut("Cut");
UTranslatableString gCopy("Copy");
UTranslatableString gPaste("Paste");
UTranslatableString gApplicationDelete("Delete");
UTranslatableString gSelectAll("Select All");
UTranslatableString gSelectNone("Select None");

UApplication* gApplicationInstance = nullptr;
CmCString& className() { static CmCString name("Uninitialized"); return name; }
CmCString& classVersion() { static CmCString version("Uninitialized"); return version; }
CmCString& classBuild() { static CmCString build; return build; }
int32_t gSplashTime = UApplication::kDefaultSplashTime;
int32_t gOption = -1;
uint32_t gLastUniqueId = 0;

constexpr const char* kApplicationSeparator = "~-~";
} // namespace

// The windows of one run, made in this order and taken down in the reverse one.
struct UApplication::Session {
    std::unique_ptr<platform::WindowSystem> system;
    FRef<UDesktop> desktop;
    std::unique_ptr<UController> controller;
    std::unique_ptr<ULayerQueue> queue;
    std::unique_ptr<platform::SessionWatch> sessionWatch;
    std::unique_ptr<UFrameWindow> frame;

    ~Session()
    {
        if (desktop)
            desktop->closeAllWindows();
        if (controller)
            controller->setMenuBar(nullptr);
        if (sessionWatch)
            sessionWatch->stop();
        if (frame)
            frame->saveAndDestroy();
        if (system)
            system->setHandler(nullptr);
        if (controller)
            controller->setMessageSource(nullptr);
        platform::MenuSystem::get().attach(nullptr);
        frame.reset();
        sessionWatch.reset();
        controller.reset();
        queue.reset();
        desktop = FRef<UDesktop>();
        system.reset();
    }
};

UApplication::UApplication(int32_t windowMode, const char* name, bool showFrameWindow)
    : showFrameWindow_(showFrameWindow), windowMode_(windowMode)
{
    setName(name ? name : gApplication.getText());
    gApplicationInstance = this;
    // Until the controller sets it up for a run, the resources are those found beside the program.
    if (UResLoader::getDefault().getModule().empty())
        UResLoader::getDefault().setModule(findResourceFolder());
    FHostClassEntry::runDeferredRegistrations();
    // The controller's quit step (File > Quit, the frame's close box, the end of the session) asks
    // the application first.
    UDesktopSite::setApplicationQuitCheck([] {
        UApplication* application = get();
        return !application || application->canQuit();
    });
    setApplicationControlCreator([](UIViewTemplate* element, USkinDelegate* delegate) -> UView* {
        UApplication* application = get();
        return application ? application->createView(element, delegate) : nullptr;
    });
}

UApplication::UApplication(const UApplication& other)
    : FShared(other), showFrameWindow_(other.showFrameWindow_), windowMode_(other.windowMode_),
      resourceFolder_(other.resourceFolder_)
{
}

void UApplication::requestQuit()
{
    // A running loop asks canQuit in its quit step, once; asking here too would ask the user twice.
    if (UController* controller = UController::get()) {
        controller->quit();
        return;
    }
    if (canQuit())
        setQuit(true);
}

UApplication::~UApplication()
{
    closeAbout();
    session_.reset();
    // The skin manager a program installed goes with the application.
    if (FSkinManager* manager = FSkinManager::get(); manager && gApplicationInstance == this) {
        FSkinManager::setGlobal(nullptr);
        manager->release();
    }
    if (gApplicationInstance == this) {
        gApplicationInstance = nullptr;
        UDesktopSite::setApplicationQuitCheck(nullptr);
    }
}

UApplication* UApplication::get() { return gApplicationInstance; }

void UApplication::setSkinManager(FSkinManager* manager)
{
    FSkinManager* old = FSkinManager::get();
    if (old == manager)
        return;
    FSkinManager::setGlobal(manager);
    if (old)
        old->release();
    if (manager)
        manager->setLoader([](const char* path) { return get() && get()->loadSkin(path); });
}

bool UApplication::loadSkin(const char* path)
{
    FSkinManager* manager = FSkinManager::get();
    UIWizard* wizard = UIWizard::getInstance();
    if (!path || !*path || (manager && !manager->isValidSkin(path)) || !wizard->loadDescription(path)) {
        // The path goes in place of "%s" by hand: a translated text is no format to trust.
        std::string text = gInvalidSkin.getText();
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, path ? path : "");
        UAlert::show(text.c_str());
        return false;
    }
    if (manager)
        manager->setCurrentSkin(path, *wizard->getDescription());
    if (FDefaultPool* pool = FDefaultPool::get())
        (void)pool->setString("UApplication", "LastSkinfile", path);
    return true;
}

const CmCString& UApplication::getName() const { return className(); }
void UApplication::setName(const char* name) { className().assign(name); }
const CmCString& UApplication::getVersion() const { return classVersion(); }
const CmCString& UApplication::getBuild() const { return classBuild(); }
void UApplication::setVersion(const char* version, const char* build)
{
    classVersion().assign(version);
    classBuild().assign(build);
    FExceptionHandler::setVersion(classVersion().getText(), classBuild().getText());
}
void UApplication::setOption(int32_t option) { gOption = option; }
int32_t UApplication::getOption() const { return gOption; }
void UApplication::setSplashTime(int32_t milliseconds) { gSplashTime = milliseconds; }
int32_t UApplication::getSplashTime() { return gSplashTime; }

uint32_t UApplication::createUniqueId()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const uint32_t t = uint32_t(uint64_t(duration_cast<seconds>(now).count()) * 1000u +
                                uint32_t(UController::getTicks()) % 1000u);
    gLastUniqueId = t > gLastUniqueId ? t : gLastUniqueId + 1;
    return gLastUniqueId;
}

platform::WindowSystem* UApplication::getWindowSystem() const { return session_ ? session_->system.get() : nullptr; }
UFrameWindow* UApplication::getFrameWindow() const { return session_ ? session_->frame.get() : nullptr; }
UController* UApplication::getController() const { return session_ ? session_->controller.get() : nullptr; }

std::unique_ptr<platform::WindowSystem> UApplication::createWindowSystem() { return platform::WindowSystem::createX11(); }

const char* UApplication::getCommandLine() const { return FEntry::commandLine(); }

bool UApplication::installSession()
{
    auto session = std::make_unique<Session>();
    session->system = createWindowSystem();
    if (!session->system)
        return false;
    platform::WindowSystem& system = *session->system;
    UDesktop::readMonitors(system);
    URect screen(0, 0, 1024, 768);
    for (const platform::MonitorInfo& monitor : system.getMonitors())
        if (monitor.primary)
            screen = URect(monitor.bounds.left, monitor.bounds.top, monitor.bounds.right, monitor.bounds.bottom);
    UDesktop::setSingleWindowMode(windowMode_ == 1);
    session->desktop = FRef<UDesktop>::adopt(new UDesktop);
    session->controller = std::make_unique<UController>(windowMode_);
    UController& controller = *session->controller;
    session->queue = std::make_unique<ULayerQueue>(system, [&controller] { return controller.now(); });
    controller.setMessageSource(session->queue.get());
    controller.setApplication(this);
    session->frame = std::make_unique<UFrameWindow>(getName().getText());
    session_ = std::move(session);
    return true;
}

void UApplication::loadLanguageOnce()
{
    if (languageLoaded_)
        return;
    languageLoaded_ = true;
    loadLanguage(getName().getText());
    FExceptionHandler::prepareMessage();
    createDrawDevices();
}

int32_t UApplication::runWithoutWindows()
{
    loadLanguageOnce();
    loadResources();
    if (startupAbort_) {
        FInitializer::discardAll();
        return 0;
    }
    runInitializers();
    return 0;
}

bool UApplication::runInitializers() { return FInitializer::runAll(); }

int32_t UApplication::run()
{
    if (!installSession()) {
        fLog(FLog::kGeneral, "No display: the program starts without windows");
        return runWithoutWindows();
    }
    platform::WindowSystem& system = *session_->system;
    UFrameWindow& frame = *session_->frame;
    UController& controller = *session_->controller;

    // A running first instance takes our command line; this one then ends without loading anything.
    if (frame.startInstance(getCommandLine() ? getCommandLine() : "", &system) == UFrameWindow::Start::HandedOver) {
        setQuit(true);
        session_.reset();
        return 0;
    }

    loadLanguageOnce();

    // The frame exists (hidden) before the splash, so that windows made from here on have a place.
    URect screen = UDesktop::getScreenBounds();
    system.setHandler([this](const platform::Event& event) {
        if (UFrameWindow* frameWindow = getFrameWindow())
            frameWindow->onEvent(event);
        return intptr_t(0);
    });
    platform::SessionWatch* sessionWatch = nullptr;
    session_->sessionWatch = std::make_unique<platform::SessionWatch>(system);
    sessionWatch = session_->sessionWatch.get();
    // The end of the desktop session quits the way the user's quit does, so the user can save.
    sessionWatch->start();
    if (!frame.create(system, screen)) {
        session_.reset();
        return runWithoutWindows();
    }
    UResLoader::getDefault().setModule(findResourceFolder());

    const int32_t splashStart = UController::getTicks();
    const uint32_t pressesBefore = system.getPressCount();
    if (showAbout(true) && about_)
        controller.processPendingMessages();

    loadResources();
    if (startupAbort_) {
        closeAbout();
        FInitializer::discardAll();
        session_.reset();
        return 0;
    }
    if (!runInitializers()) {
        closeAbout();
        session_.reset();
        return 0;
    }

    if (platform::MenuSystem::get().getWindowSystem() != &system)
        platform::MenuSystem::get().attach(&system);
    if (UMenuBar* bar = createMenuBar()) {
        controller.setMenuBar(bar);
        bar->release(); // the controller holds it
    }

    waitForSplash(splashStart, pressesBefore);

    // Command lines of later instances arrive on the link's thread; the idle step hands them on.
    controller.addIdleListener(this);
    startup();
    controller.run(this);
    controller.removeIdleListener(this);
    frame.stopInstanceLink();
    closeAbout();
    session_.reset();
    return 0;
}

void UApplication::waitForSplash(int32_t splashStart, uint32_t pressesBefore)
{
    platform::WindowSystem* system = getWindowSystem();
    UController* controller = getController();
    while (about_ && system && controller) {
        // Paint what asks for it and take in the input, so that a click is seen; a modifier held
        // since before the splash showed sends no input, so the display is asked.
        controller->processPendingMessages();
        system->presentAll();
        const int32_t modifiers = system->getModifiersNow();
        if (system->getButtons() != 0 || system->getPressCount() != pressesBefore ||
            (modifiers & (platform::ModShift | platform::ModAlt | platform::ModCtrl)))
            break;
        if (UController::getTicks() - splashStart > gSplashTime)
            break;
        UController::sleep(20);
    }
}

void UApplication::startup()
{
    // Relative paths of the command line are meant from where the program was started.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
        startFolder_.assign(cwd);
    const CmCString programFolder = getSpecialFolder(3);
    if (!programFolder.isEmpty() && chdir(programFolder.getText()) != 0)
        fLog(FLog::kSystem, "Cannot change to the program folder %s", programFolder.getText());
    closeAbout();
    if (showFrameWindow_) {
        if (UFrameWindow* frame = getFrameWindow())
            frame->show();
    }
    const char* commandLine = getCommandLine();
    if (commandLine && *commandLine)
        openCommandLine(commandLine);
}

void UApplication::openCommandLine(const char* text)
{
    std::string path = text;
    if (!path.empty() && path[0] == '"') {
        path.erase(0, 1);
        if (const size_t quote = path.find('"'); quote != std::string::npos)
            path.erase(quote);
    }
    if (path.empty())
        return;
    if (path[0] != '/' && !startFolder_.isEmpty())
        path = std::string(startFolder_.getText()) + "/" + path;
    FNPath document(path.c_str(), FNPath::kFile);
    openDocument(document);
}

void UApplication::dispatchCommandLines()
{
    if (UFrameWindow* frame = getFrameWindow())
        frame->dispatchCommandLines([this](FMessage& message) { handleMessage(message); });
}

int32_t UApplication::handleMessage(FMessage& message)
{
    switch (message.getId()) {
    case FMessageId::kIdle:
        dispatchCommandLines();
        return 0;
    case FMessageId::kMenuItem:
        switch (message.getInt("Tag")) {
        case kQuit:
            requestQuit();
            return 1;
        case kAbout:
            showAbout(false);
            return 1;
        default:
            return 0;
        }
    case FMessageId::kQueryEnabled: {
        const int32_t tag = message.getInt("Tag");
        return tag == kQuit || tag == kAbout ? 1 : 0;
    }
    case FMessageId::kCommandLine: {
        CmObject* object = message.getObject("CommandLine");
        if (object && object->isClass<CmString>()) {
            CmCString text(static_cast<CmString*>(object)->getText());
            text.trim();
            std::string path = text.getText();
            std::string cleaned;
            for (char c : path)
                if (c != '"')
                    cleaned += c;
            if (!cleaned.empty()) {
                FNPath document(cleaned.c_str(), FNPath::kFile);
                openDocument(document);
            }
        }
        return 1;
    }
    default:
        return 0;
    }
}

UMenuBar* UApplication::createMenuBar()
{
    struct Entry {
        UTranslatableString* text; // null: a separator
        int32_t tag;
        const char* key; // the shortcut's text form, or null
    };
    static const Entry kFileItems[] = {
        {&gNew, kNew, "Ctrl+N"}, {&gApplicationOpen, kOpen, "Ctrl+O"}, {&gClose, kClose, "Ctrl+W"}, {nullptr, 0, nullptr},
        {&gSave, kSave, "Ctrl+S"}, {&gSaveAs, kSaveAs, nullptr}, {&gRevert, kRevert, nullptr}, {nullptr, 0, nullptr},
        {&gApplicationQuit, kQuit, "Ctrl+Q"}};
    static const Entry kEditItems[] = {
        {&gApplicationUndo, kUndo, "Ctrl+Z"}, {&gApplicationRedo, kRedo, "Ctrl+Y"}, {nullptr, 0, nullptr},
        {&gCut, kCut, "Ctrl+X"}, {&gCopy, kCopy, "Ctrl+C"}, {&gPaste, kPaste, "Ctrl+V"},
        {&gApplicationDelete, kDelete, "Del"}, {nullptr, 0, nullptr},
        {&gSelectAll, kSelectAll, "Ctrl+A"}, {&gSelectNone, kSelectNone, nullptr}};

    auto fill = [this](UMenu* menu, const Entry* entries, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = entries[i];
            UMenuItem* item = menu->addItem(entry.text ? entry.text->getText() : kApplicationSeparator, entry.tag,
                                            entry.text ? this : nullptr);
            if (item && entry.key)
                item->setKey(UKeyCode::fromText(entry.key));
            // Undo and Redo are greyed until the program enables them; their state is never asked.
            if (item && (entry.tag == kUndo || entry.tag == kRedo)) {
                item->setEnabled(false);
                item->setFixedState(true);
            }
        }
    };
    auto* bar = new UMenuBar;
    fileMenu_ = new UMenu(gApplicationFile.getText(), 0);
    fill(fileMenu_, kFileItems, sizeof kFileItems / sizeof kFileItems[0]);
    editMenu_ = new UMenu(gApplicationEdit.getText(), UMenu::kAlwaysEnabled);
    fill(editMenu_, kEditItems, sizeof kEditItems / sizeof kEditItems[0]);
    bar->addMenu(fileMenu_);
    bar->addMenu(editMenu_);
    return bar;
}

UMenuItem* UApplication::getStandardMenuItem(int32_t tag)
{
    if (tag >= kNew && tag <= kQuit)
        return fileMenu_ ? fileMenu_->findItemByTag(tag) : nullptr;
    if (tag >= kUndo && tag <= kSelectNone)
        return editMenu_ ? editMenu_->findItemByTag(tag) : nullptr;
    if (tag == kAbout) {
        UController* controller = UController::get();
        UMenuBar* bar = controller ? controller->getMenuBar() : nullptr;
        UMenu* special = bar ? bar->getFixedMenu() : nullptr;
        return special ? special->findItemByTag(tag) : nullptr;
    }
    return nullptr;
}

void UApplication::menuDestroyed(UMenu* menu)
{
    if (menu == fileMenu_)
        fileMenu_ = nullptr;
    if (menu == editMenu_)
        editMenu_ = nullptr;
}

bool UApplication::createDrawDevices()
{
    // One scheme serves as the default, dialog and menu scheme; installing loads its colours and fonts.
    FRef<UScheme> scheme = FRef<UScheme>::adopt(new UScheme);
    UScheme::installSchemes(scheme.get(), scheme.get(), scheme.get());
    return true;
}

bool UApplication::prepareSkin()
{
    if (UIWizard* wizard = UIWizard::getExisting())
        wizard->notifySkinChanged();
    return true;
}

bool UApplication::showAbout(bool splash)
{
    if (!splash)
        UAlert::show(getName().getText());
    return true;
}

void UApplication::setAboutWindow(UWindow* window) { about_ = FRef<UWindow>::adopt(window); }

void UApplication::closeAbout()
{
    if (!about_)
        return;
    FRef<UWindow> window = std::move(about_);
    window->close();
}

bool UApplication::openDocuments(const CmContainer& paths)
{
    bool opened = false;
    for (int32_t i = 0; i < paths.getCount(); ++i) {
        CmObject* object = paths.at(i);
        if (object && object->isKindOf<FNPath>())
            opened = openDocument(*static_cast<FNPath*>(object)) || opened;
    }
    return opened;
}

bool UApplication::handleMenuKey(const UKeyCode& key)
{
    UController* controller = UController::get();
    if (!controller || key.character == 0 || !controller->getMenuBar())
        return false;
    if (controller->getSite() && controller->getSite()->getFrontModalWindow())
        return false;
    return controller->getMenuBar()->handleKey(key);
}
