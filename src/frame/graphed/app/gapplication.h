// GApplication: the editing application: open documents, the File and Edit commands bound to menu
// items and key commands, Undo and Redo texts, recent documents, the start-up action, auto-save
// timing and the user-interface preferences.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/graphed/app/uapplication.h"
#include "frame/storage/fsafesave.h"

class FFileType;
class GActionProcessor;
class GActionProcessorBase;
class GDocument;
class GPreferenceValue;
class UBitmap;
class UValue;

// Exactly one exists (the program's application derives from it); main thread. It owns its own
// action processor; documents list themselves (not retained). Programs override the document
// operations for their document type.
class GApplication : public UApplication {
    OX_ABSTRACT_CLASS(GApplication, UApplication) // one instance: never copied
public:
    // Flags of registerPreferences.
    enum PreferenceFlag : int32_t {
        kKnobModePreference = 0x01, kShowTipsPreference = 0x02, kMaxUndoPreference = 0x04,
        kAutoSavePreference = 0x08, kStartupPreference = 0x10, kDragDelayPreference = 0x20,
        kSliderModePreference = 0x40,
    };
    // Start-up actions (the stored value in window mode 0).
    enum StartupAction : int32_t {
        kDoNothing = 0, kOpenLast, kOpenDefault, kShowOpenDialog, kShowTemplateDialog, kShowOpenOptions,
    };
    static constexpr int32_t kDefaultAutoSaveInterval = 600000;

    explicit GApplication(int32_t windowMode = 0, const char* name = nullptr, bool showFrameWindow = false);
    GApplication(const GApplication&) = delete;
    GApplication& operator=(const GApplication&) = delete;
    ~GApplication() override;

    // The one application when it is an editing application, else null.
    static GApplication* get();
    // The File, Edit and Navigate key commands (the start-up initialiser "GApplication" does it).
    static void registerDefaultKeyCommands();

    int32_t handleMessage(FMessage& message) override;
    void startup() override;
    UMenuBar* createMenuBar() override;
    void menuDestroyed(UMenu* menu) override;
    bool openDocument(const FNPath& path) override;
    bool canOpenDocument(const FNPath& path) override;
    bool handleMenuKey(const UKeyCode& key) override;
    // Every document window is asked first whether it may close (a modified project asks to save);
    // one that refuses keeps the program running.
    bool canQuit() override;

    virtual void setKnobMode(int32_t mode) { (void)mode; }
    // A new document (one reference for the caller's window), or null.
    virtual GDocument* newDocument(const FNPath* path) { (void)path; return nullptr; }
    // Null path asks the user; reopen reads a document that is open already again (Revert). The
    // document is listed by the application; null on a cancel or a failure.
    virtual GDocument* openDocument(const FNPath* path, bool reopen);
    // Writes the document to the path (null: its own) through a temporary file and a rename; only
    // a complete write clears the modified state. False leaves the old file as it was.
    virtual bool saveDocument(GDocument* document, const FNPath* path);
    virtual GDocument* getActiveDocument() { return nullptr; }
    virtual bool getDocumentFileTypes(bool forOpening, std::vector<const FFileType*>& types);
    virtual const FFileType& getDocumentFileType();

    // Menu items bound to commands of the command manager (made with the title when missing); the
    // item shows the key of the command's first key command.
    virtual UMenuItem* addCommandItem(UMenu* menu, const char* category, const char* name, const char* title,
                                      int32_t index, int32_t tag, intptr_t data, int32_t flags);
    virtual UMenuItem* updateCommandItem(UMenu* menu, int32_t tag, const char* category, const char* name);
    virtual void bindCommandItem(UMenuItem* item, const char* category, const char* name, const char* title);

    // Recent documents: a new menu (held by the File menu in window mode 0, else by the caller).
    virtual UMenu* createRecentMenu(const char* title);
    virtual bool addRecentDocument(const FNPath* path);
    // One menu, or every recent menu for null.
    virtual void rebuildRecentMenu(UMenu* menu);
    const std::vector<UMenu*>& getRecentMenus() const { return recentMenus_; }

    // Null selects the application's own processor; a change posts "UpdateEditMenus".
    void setActionProcessor(GActionProcessorBase* processor);
    GActionProcessorBase* getActionProcessor() const;
    GActionProcessor* getOwnProcessor() const { return ownProcessor_; }
    void updateEditMenus();
    // The Undo (tag 8) and Redo (tag 9) items of the bar's menus show the processor's actions.
    static void updateMenuBar(UMenuBar* bar, GActionProcessorBase* processor);

    // The open documents (the program-wide document list), oldest first.
    std::vector<GDocument*> getDocuments() const;

    // Auto-save timing: while on, the application is an idle listener and hears message 1000.
    void setAutoSave(bool on);
    bool isAutoSave() const { return autoSave_; }
    void setAutoSaveInterval(int32_t milliseconds) { autoSaveInterval_ = milliseconds; }
    int32_t getAutoSaveInterval() const { return autoSaveInterval_; }
    int32_t getLastAutoSaveTime() const { return lastAutoSave_; }
    // For the program's answer to message 1000: true (and the interval restarted) when auto save is
    // on and more than the interval has passed since the last turn.
    bool takeAutoSaveTurn();

    void setStartupAction(int32_t action) { startupAction_ = action; }
    int32_t getStartupAction() const { return startupAction_; }
    // The open-document options dialog, unless one is open.
    virtual void showOpenOptions();

    // User-interface preferences (flags above); nothing before the preference manager exists.
    static void registerPreferences(int32_t flags);
    static void preferenceChanged(GPreferenceValue* preference, UValue* value, int32_t apply);

    // The settings of the section "GApplication": defaults, and the members written back.
    static void setSettingsDefaults(int32_t windowMode);
    static void writeSettings();

protected:
    // How saved bytes reach the temporary file; tests inject failing streams.
    virtual FSafeSave::StreamMaker getSaveStreamMaker() { return {}; }

private:
    int32_t executeCommand(const char* category, const char* name, bool execute);
    void saveCommand(GDocument* document, bool newVersion);
    void saveAsCommand(GDocument* document);
    void revertCommand(GDocument* document);
    void runStartupAction();
    bool hasDocumentType(const FNPath& path);

    std::vector<UMenu*> recentMenus_;   // held by their menus' owners
    GActionProcessor* ownProcessor_ = nullptr;
    int32_t lastAutoSave_ = 0;
    bool autoSave_ = false;
    int32_t autoSaveInterval_ = kDefaultAutoSaveInterval;
    int32_t startupAction_ = 0;
};
