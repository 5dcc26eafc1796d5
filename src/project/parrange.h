// PArrangement: the project document, one per open project; it owns the project's engine root and
// its setup and writes both as the project file's main object.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "project/parrsetup.h"

class FMemoryStream;
class MRoot;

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

    // The devices stream written as the file's "Devices" section, or null; setDevices hands one back.
    FMemoryStream* getDevices();
    void setDevices(FMemoryStream* stream);
    // Copies the root's length into the setup.
    bool refreshSetup();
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
    // The root read or restored joins this document and the project list.
    void adoptRoot(MRoot* root);

    FRef<MRoot> root_;
    FRef<PArrangeSetup> setup_;
};
