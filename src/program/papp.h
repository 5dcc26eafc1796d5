// PApplication: the program's application object, created by the program entry, run once and
// released when its run returns; and the small application that shows the crash message.
#pragma once

#include <memory>
#include <string>

#include "frame/base/fref.h"
#include "frame/graphed/app/gapplication.h"

class FThreadList;
class FWorkerThread;
class GHTMLBrowser;
class MImportFilter;
class MProject;
class PArrangement;
class TGTransport;
class UAboutDialog;

// Owned by the program entry; lives on the main thread for the whole run. Its documents are projects.
class PApplication : public GApplication {
    OX_ABSTRACT_CLASS(PApplication, GApplication) // one instance: never copied
public:
    static constexpr const char* kApplicationName = "Oxbeam ZQ";
    static constexpr const char* kVersion = "0.1";
    static constexpr const char* kBuild = "1";
    // The splash picture among the program's pictures.
    static constexpr int32_t kSplashPicture = 200;

    // Creates the one list of open projects and makes it the global instance.
    PApplication();
    PApplication(const PApplication&) = delete;
    PApplication& operator=(const PApplication&) = delete;
    ~PApplication() override;

    // Creates the application, runs it and releases it; the program's exit code (0). With the
    // frame (the program entry asks for it), the run opens the splash and the frame window on the
    // display and goes on until the user quits; without a display, or without the frame, it runs the
    // start-up without windows.
    static int start(bool withFrame = false);

    // The framework's run, then the settings store is saved and the shut-down terminators run.
    int32_t run() override;
    // The skin (the packed "skin.qrf" when there is one, else "skin.xml"), the event image scheme,
    // the tool modifier sets, then the settings store is opened and restored.
    void loadResources() override;
    // The program's colour schemes: its own as default and dialog scheme, a plain one for menus.
    bool createDrawDevices() override;
    // The framework's File and Edit menus, then the Window menu.
    UMenuBar* createMenuBar() override;
    bool showAbout(bool splash) override;
    // The commands no window answers (the application is asked last), the Help menu's items, the
    // idle step's backup, and "CreateAutomation" from channels and device nodes, which goes to the
    // active project.
    int32_t handleMessage(FMessage& message) override;
    // Numbered items of the Help menu that the application answers itself.
    enum HelpItem : int32_t { kHelpContents = 1000, kHelpGettingStarted = 1001, kHelpManual = 1002 };
    // The default key commands (the start-up initialiser "PApplication" registers them).
    static void registerDefaultKeyCommands();
    static int32_t countDefaultKeyCommands();
    // The project that commands act on: the active project's document; null without one.
    GDocument* getActiveDocument() override;
    // A project command that reached the application: the active project's window answers it unless
    // it is the front window (which was asked already); 0 then.
    int32_t forwardToProjectWindow(FMessage& message);
    // One turn of the periodic backup (the idle message): never while recording, at most once per
    // interval; 1 when the turn came.
    int32_t autoSaveStep();
    // Writes the backup of every open project that needs saving; the number written.
    int32_t backupModifiedProjects();

    // "New Project": a template (or none) from the "New Project" dialog, then the project folder;
    // the new untitled project becomes the active one. Null when cancelled or the template fails.
    GDocument* newDocument(const FNPath* path) override;
    // Projects open as projects, files a project filter or a reader takes become new projects.
    bool openDocument(const FNPath& path) override;
    bool canOpenDocument(const FNPath& path) override;
    // The file read by the reader into a new project in a folder the user chooses. False when the
    // file cannot be opened or read; true when read, or when the user chose no folder.
    bool importAsNewProject(const FNPath& path, MImportFilter& filter, bool musicalFormat);
    void setStartupStatus(const char* text) override;
    // The project window asks the audio deck about room for tracks and armed inputs (pappdeck.cpp).
    static void installDeckAnswers();
    void menuDestroyed(UMenu* menu) override;
    // The studio's panels changed: the Devices menu is built again, as when it was made.
    void rebuildDevicesMenu();
    // The studio's changes 102 and 103 build the Devices menu again.
    void update(CmObject* sender, int32_t code) override;
    // The help, the components and the devices under their start-up statuses, the framework's
    // start-up, then the transport panel opens.
    void startup() override;
    // The word by which the skin descriptions select parts for this edition.
    static constexpr const char* kSkinSymbol = "oxbeamzq";
    // Where the skin was read from (empty: no skin was found).
    const std::string& getSkinPath() const { return skinPath_; }

    // Projects: the project file type, and opening and saving project files with the user's
    // answers to what can go wrong.
    const FFileType& getDocumentFileType() override;
    // The project type, and when opening also the sibling program's projects.
    bool getDocumentFileTypes(bool forOpening, std::vector<const FFileType*>& types) override;
    GDocument* openDocument(const FNPath* path, bool reopen) override;
    bool saveDocument(GDocument* document, const FNPath* path) override;
    using GApplication::openDocument;

    // The user's knob mode goes to every open plug-in as well.
    void setKnobMode(int32_t mode) override;
    // False while a device keeps the program from quitting.
    bool canQuit() override;
    // "Save as Template": the project written as the template of that name in the user's templates
    // folder; 1 when written, -1 when refused or failed (the project's modified state stays).
    int32_t saveAsTemplate(PArrangement& document, const char* name, size_t length);

protected:
    std::unique_ptr<platform::WindowSystem> createWindowSystem() override;

private:
    int32_t dispatchCommand(const char* category, const char* name, bool execute, FMessage& message);
    // The Help menu's numbered items: the help's contents or a document; an alert says so when it
    // cannot be shown.
    void showHelpItem(int32_t tag);
    // "Devices" commands the application answers: "Setup", "Show Panels", "Open Device Browser",
    // "Playground"; 0 for the panels' own names (the studio answers those).
    int32_t devicesCommand(const char* name, bool execute);
    // "Cleanup": every project and window closed first, then the pool's cleanup.
    void cleanup();
    int32_t showBeatCalculator();
    // "Import MIDI File", "Import Oxbeam Song", "Import Oxbeam Arrangement", "Import Oxbeam Part".
    void importCommand(const char* command);
    // A new or opened project shown in its window lives as long as that window, whose closing ends
    // it. One without a window (no desktop) is held for the document list: nothing could close it.
    static void keepOpenProject(PArrangement& document);
    // The program's menus, appended to the framework's bar.
    void addProgramMenus(UMenuBar& bar);
    void fillDevicesMenu(UMenu& menu);
    // Start-up: the studio's stored setup (unless Shift alone is held) and its devices' activation,
    // each device named in the splash. Shut-down: the devices' states and the setup are kept in the
    // settings before those are saved; then the devices are deactivated and released.
    void startStudio();
    // The diagnostic "Performance" panel (every thread's processor load) among the studio's panels,
    // so that the Devices menu offers it.
    static void registerPerformancePanel();
    static void unregisterPerformancePanel();
    void storeStudio();
    void stopStudio();
    // Losing and regaining the program's activation suspends and resumes the devices (checked on
    // each idle turn: moving between the program's own windows is no change).
    void followActivation();
    bool studioStarted_ = false;
    bool programActive_ = false;

    // The packed skin, else the skin folder's description; false only for a packed skin that does
    // not load, which ends the program before any window shows.
    bool loadSkin();
    // Installs the skin manager with the loaded skin as the current one, and the skin preference page.
    void offerSkins();
    bool skinPageRegistered_ = false;

    bool withFrame_ = false;
    bool settingsOpen_ = false;
    std::string skinPath_;
    FRef<MProject> projects_; // the global project list while this application lives
    TGTransport* transport_ = nullptr;   // made here when none was there; deleted at the end
    FWorkerThread* worker_ = nullptr;    // the default worker; stopped (which deletes it) at the end
    // The threads the "Performance" panel measures: made before any thread of ours.
    std::unique_ptr<FThreadList> threads_;
    GHTMLBrowser* browser_ = nullptr;    // the global HTML browser, owned
    UMenu* devicesMenu_ = nullptr;       // held by the menu bar
};

// The process the crash handler starts after a report: shows the message in an alert (or logs it
// without a display) and ends. Its own name keeps it apart from a running program's instance link.
int showCrashMessage(const char* text);
