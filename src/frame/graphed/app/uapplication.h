// UApplication: the framework's application object: start-up with language, splash, resources and
// start-up initialisers, the default File and Edit menus, the message loop, documents from the command
// line or from a second instance, and the shut-down of the windows it made.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class CmContainer;
class FMessage;
class FSkinManager;
class UController;
class UFrameWindow;
class UMenu;
class UMenuBar;
class UMenuItem;
class UIViewTemplate;
class USkinDelegate;
class UView;
class UWindow;
struct UKeyCode;
namespace platform {
class WindowSystem;
}

// Exactly one exists at a time: made by the program's entry (a subclass), run once and released when
// run returns. Everything runs on the main thread; the instance link's thread only queues command
// lines, which the idle step hands to the application.
class UApplication : public FShared {
    OX_CLASS(UApplication, FShared)
public:
    // The standard menu commands (tags of the File, Edit and special menus' items).
    enum MenuTag : int32_t {
        kNew = 1, kOpen, kClose, kSave, kSaveAs, kRevert, kQuit,
        kUndo, kRedo, kCut, kCopy, kPaste, kDelete, kSelectAll, kSelectNone, kAbout,
    };
    static constexpr int32_t kDefaultSplashTime = 8000;

    // Window mode 0: one frame window holds the document windows; 1: every window stands alone.
    // A null name gives the translated "Application". With showFrameWindow the start-up shows the
    // frame window at its stored place.
    explicit UApplication(int32_t windowMode = 0, const char* name = nullptr, bool showFrameWindow = false);
    UApplication(const UApplication& other);
    UApplication& operator=(const UApplication&) = delete;
    ~UApplication() override;

    // The one application, or null.
    static UApplication* get();

    int32_t handleMessage(FMessage& message) override;
    // The whole life of the program: language, splash, resources, initialisers, menu bar, splash
    // wait, the message loop. Without a display it runs the start-up without windows and returns.
    // A second instance hands its command line to the first and returns at once.
    virtual int32_t run();
    // Called once before the loop takes its first message: closes the splash, shows the frame window
    // and opens the command line's document.
    virtual void startup();
    // The program loads its skin and opens its settings store here; setting the abort flag stops
    // the start-up.
    virtual void loadResources() {}
    // The view of a skin "control" element whose class no control kind registered (null: none).
    virtual UView* createView(UIViewTemplate* element, USkinDelegate* delegate)
    {
        (void)element;
        (void)delegate;
        return nullptr;
    }
    virtual void setQuit(bool quit) { quit_ = quit; }
    virtual bool isQuitting() const { return quit_; }
    virtual UMenuBar* createMenuBar();
    // The item of a standard tag: 1-7 in the File menu, 8-15 in the Edit menu, 16 in the main bar's
    // special menu; null for any other tag or a missing menu.
    virtual UMenuItem* getStandardMenuItem(int32_t tag);
    virtual UMenu* getFileMenu() const { return fileMenu_; }
    virtual UMenu* getEditMenu() const { return editMenu_; }
    virtual void menuDestroyed(UMenu* menu);
    virtual bool createDrawDevices();
    virtual bool prepareSkin();
    // Whether the program may end now; the running loop asks it when the program is to quit.
    virtual bool canQuit() { return true; }
    // File > Quit: the running loop is asked to quit (it asks canQuit); without one canQuit decides.
    void requestQuit();
    virtual const CmCString& getName() const;
    virtual void setName(const char* name);
    virtual const CmCString& getVersion() const;
    virtual const CmCString& getBuild() const;
    virtual void setVersion(const char* version, const char* build);
    virtual void setOption(int32_t option);
    virtual int32_t getOption() const;
    // Four question marks.
    virtual uint32_t getCreator() const { return 0x3F3F3F3F; }
    // Splash true: the splash window (the base shows none); false: the about box (the base shows an
    // alert with the name).
    virtual bool showAbout(bool splash);
    virtual void closeAbout();
    virtual void setStartupStatus(const char* text) { (void)text; }
    virtual bool openDocument(const FNPath& path) { (void)path; return false; }
    // Every FNPath of the container; true when one opened.
    virtual bool openDocuments(const CmContainer& paths);
    virtual bool canOpenDocument(const FNPath& path) { (void)path; return false; }
    // Offers a key to the main menu bar's menus as a shortcut.
    virtual bool handleMenuKey(const UKeyCode& key);
    // Loads a skin file (a skin.xml or a "qrf" archive) as the program's skin and rebuilds the skin's
    // views. With a skin manager installed the file must be a skin of this application, and becomes
    // the current pack. On success the path is stored as "LastSkinfile"; on failure the user is told
    // and the skin in force stays.
    bool loadSkin(const char* path);
    // Installs the program's skin manager (taking over the caller's reference; the application
    // releases it when it goes): chosen packs are loaded through loadSkin.
    void setSkinManager(FSkinManager* manager);

    void setResourceFolder(const FNPath& folder) { resourceFolder_.assign(folder); }
    const FNPath& getResourceFolder() const { return resourceFolder_; }
    UWindow* getAboutWindow() const { return about_.get(); }
    bool isStartupAborted() const { return startupAbort_; }
    int32_t getWindowMode() const { return windowMode_; }
    // Unique within the process and growing with time: milliseconds since 1970 (in 32 bits), or one
    // more than the last id when that is not larger.
    static uint32_t createUniqueId();
    static void setSplashTime(int32_t milliseconds);
    static int32_t getSplashTime();

    // What the run made, while it runs (null otherwise).
    platform::WindowSystem* getWindowSystem() const;
    UFrameWindow* getFrameWindow() const;
    UController* getController() const;

protected:
    // The window layer the run uses: X11 by default (null without a display); tests hand in the
    // headless one.
    virtual std::unique_ptr<platform::WindowSystem> createWindowSystem();
    // Runs the named start-up initialisers; false ends the start-up.
    virtual bool runInitializers();
    // Start-up without windows, when there is no display: resources and initialisers only.
    virtual int32_t runWithoutWindows();
    void setStartupAbort(bool abort) { startupAbort_ = abort; }
    void setAboutWindow(UWindow* window);
    // A program that builds its own Edit menu names it here (held by the menu bar, like the first).
    void setEditMenu(UMenu* menu) { editMenu_ = menu; }
    // The text of the command line as the program was started with it.
    virtual const char* getCommandLine() const;

private:
    struct Session;
    bool installSession();
    // The language, the crash message in it and the schemes, once per run.
    void loadLanguageOnce();
    // Until the splash time is over, a button is pressed (since pressesBefore) or Shift, Alt or Ctrl
    // is held.
    void waitForSplash(int32_t splashStart, uint32_t pressesBefore);
    void openCommandLine(const char* text);
    void dispatchCommandLines();

    bool quit_ = false;
    bool languageLoaded_ = false;
    bool startupAbort_ = false;
    bool showFrameWindow_ = false;
    int32_t windowMode_ = 0;
    FNPath resourceFolder_{FNPath::kFolder};
    UMenu* fileMenu_ = nullptr; // held by the menu bar
    UMenu* editMenu_ = nullptr;
    FRef<UWindow> about_; // while shown
    std::unique_ptr<Session> session_;
    CmCString startFolder_; // the working folder before start-up changed it
};
