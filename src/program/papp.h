// PApplication: the program's application object, created by the program entry, run once and
// released when its run returns; and the small application that shows the crash message.
#pragma once

#include <memory>
#include <string>

#include "frame/graphed/app/gapplication.h"

class FWorkerThread;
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
    // "CreateAutomation" from channels and device nodes goes to the active project; the rest to
    // the framework.
    int32_t handleMessage(FMessage& message) override;
    void setStartupStatus(const char* text) override;
    void menuDestroyed(UMenu* menu) override;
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
    // "Save as Template": the project written as the template of that name in the user's templates
    // folder; 1 when written, -1 when refused or failed (the project's modified state stays).
    int32_t saveAsTemplate(PArrangement& document, const char* name, size_t length);

protected:
    std::unique_ptr<platform::WindowSystem> createWindowSystem() override;

private:
    // The packed skin, else the skin folder's description; false only for a packed skin that does
    // not load, which ends the program before any window shows.
    bool loadSkin();

    bool withFrame_ = false;
    bool settingsOpen_ = false;
    std::string skinPath_;
    MProject* projects_ = nullptr;       // counted; the global project list while this application lives
    TGTransport* transport_ = nullptr;   // made here when none was there; deleted at the end
    FWorkerThread* worker_ = nullptr;    // the default worker; stopped (which deletes it) at the end
};

// The process the crash handler starts after a report: shows the message in an alert (or logs it
// without a display) and ends. Its own name keeps it apart from a running program's instance link.
int showCrashMessage(const char* text);
