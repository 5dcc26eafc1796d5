// PArrangement: the project document, one per open project; it owns the project's engine root and
// its setup and writes both as the project file's main object.
#pragma once

#include "engine/mevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "project/parrsetup.h"

class FMemoryStream;
class FMessage;
class MEvent;
class MFolderTrack;
class MMacroCommand;
class MRoot;
class PDeviceNode;

// Reference counted; main thread. The root joins the project list when the document is built or read
// and leaves it when the document goes.
class PArrangement : public GDocument {
    OX_CLASS(PArrangement, GDocument)
public:
    static constexpr int32_t kClassVersion = 3;

    // The empty document the reader fills.
    PArrangement();
    // A new project in the folder (created when missing; may be null): setup from the settings
    // defaults, a new root named "Untitled"; modified, since it has never been saved.
    explicit PArrangement(FNPath* projectFolder);
    // Documents are not copied: a copy is an empty document.
    PArrangement(const PArrangement& other);
    PArrangement& operator=(const PArrangement&) = delete;
    ~PArrangement() override;

    MRoot* getRoot() const { return root_.get(); }
    PArrangeSetup* getSetup() const { return setup_.get(); }

    // The document itself, the root, or (for the active project) the studio has changes to save.
    bool needsSaving() const;
    // Always true: the framework's close prompts ask needsSaving through the program.
    bool isModified() const override { return true; }
    // Clears the document's flag and the root's; kept while a backup pass writes.
    void clearModified() override;
    bool isValid() const override { return root_.get() != nullptr; }

    // The path also goes to the project's pool.
    void setPath(FNPath* path) override;
    // The root's project folder; the framework's default project path when the root has none.
    void getFolder(FNPath& path) override;

    // The devices stream written as the file's "Devices" section, or null; setDevices hands one back.
    FMemoryStream* getDevices();
    void setDevices(FMemoryStream* stream);
    // Copies the transport's frame rate and display format and the root's length into the setup.
    bool refreshSetup();
    // The one path by which the setup reaches the engine: the mixer's pan law, the transport's
    // start, display offset, frame rate and format, the root's sample rate and size. full (the setup
    // dialog) also sets the root's length, relocates and tells the dependents; a running transport
    // is stopped for the change and started again.
    bool applySetup(bool full);
    // Called by the root when it becomes, or stops being, the active project.
    bool activate() override;
    bool deactivate() override;

    // The windows of a project: 0 the project window, 1 the project browser. The editors' owner
    // installs the factory that makes them; without one there is no window.
    using EditorFactory = CmObject* (*)(PArrangement& document, int32_t kind);
    static void setEditorFactory(EditorFactory factory);
    CmObject* createEditor(int32_t kind) override;
    // The window that shows the document (not owned: the window clears it when it goes). It hears
    // "Document Activation" (posted) and "Document Deactivation" (at once).
    void setWindow(CmObject* window) { window_ = window; }
    CmObject* getWindow() const { return window_; }

    // "CreateAutomation" (object "DeviceNode"): an automation track for the device node, filed into
    // the automation folder of its kind (made with it, as one undo step "Add Track"); -1 without a
    // node, 0 for every other message. An installed creator takes the place of the built-in one.
    using AutomationCreator = int32_t (*)(PArrangement& document, CmObject* deviceNode);
    static void setAutomationCreator(AutomationCreator creator);
    int32_t createAutomationTrack(PDeviceNode* node);

    // Automation folders are folder tracks whose entry "DevF" holds the code of their kind (effects,
    // master, instruments); device kinds outside 2 to 6 have none.
    static constexpr uint32_t kAutomationFolderId = mFourCC("DevF");
    static bool isAutomationFolder(const MEvent* track);
    // The folder of the device kind, or null; a folder still marked the older way is converted.
    MFolderTrack* findAutomationFolder(int32_t kind);
    // A new folder of the kind, inserted at the end of the track list when the macro runs; null for
    // a kind without a folder or a document without a root.
    MFolderTrack* createAutomationFolder(int32_t kind, MMacroCommand& macro);
    int32_t handleMessage(FMessage& message) override;
    void update(CmObject* sender, int32_t code) override;

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

    // Set while a backup pass writes: writing then leaves every modified state as it is.
    static void setBackupInProgress(bool inProgress);
    static bool isBackupInProgress();

    CmCString author;
    CmCString company;
    CmCString defaultTitle;

private:
    // The setup's record file type, sample rate and sample size on the studio's audio device; a
    // value the device refuses is replaced in the setup by the device's, with an alert. True when
    // the device's rate changed.
    bool applyAudioSetup();

    // The root read or restored joins this document and the project list.
    void adoptRoot(MRoot* root);

    FRef<MRoot> root_;
    FRef<PArrangeSetup> setup_;
    CmObject* window_ = nullptr;
};
