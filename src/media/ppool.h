// PPool: a project's media pool: its root, its id and its modified state, stored with the project;
// the media descriptors it holds, its trash, the folders its media are written to, and the clips its
// window shows selected.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "engine/mrootpool.h"
#include "frame/storage/fnpath.h"
#include "media/pmediadescriptor.h"

class CmContainer;
class FFileType;
class FNPath;
class MRoot;

// Reference-counted; the engine root holds one reference. Main thread.
class PPool : public MRootPool {
    OX_CLASS(PPool, MRootPool)
public:
    PPool() = default;
    explicit PPool(MRoot* root) : root_(root) {}
    // A copy has the name and no id of its own yet.
    PPool(const PPool& other) : MRootPool(other) {}
    // The descriptors it holds leave it.
    ~PPool() override;

    void setModified() override { modified_ = true; }
    bool isModified() const override { return modified_; }
    void clearModified() override { modified_ = false; }

    // The pool's window (kind 0) through the opener the user interface installs at start-up: it
    // opens the window or brings the open one to the front. Null without an opener or for
    // another kind.
    using EditorOpener = CmObject* (*)(PPool* pool, int32_t kind);
    static void setEditorOpener(EditorOpener opener);
    CmObject* createEditor(int32_t kind) override;

    // The root's pool as the media subsystem knows it; null without root or pool.
    static PPool* of(const MRoot* root);
    // Not retained.
    void setRoot(MRoot* root) override { root_ = root; }
    MRoot* getRoot() const override { return root_; }
    // Assigned on the first request, unique among the pools of the program.
    int32_t getId() override;
    // Whether the pool (outside its trash) holds the clip.
    bool containsClip(const CmObject* clip) const override;
    // After the project's rate changed: the clips whose rate differs are offered for conversion
    // (asked once for all of them). No clips are held yet, so none differs and nothing is asked;
    // the number converted.
    int32_t offerRateConversion(float projectRate);

    // The type of the pool's own files; projects refuse to open them.
    static const FFileType& getFileType();
    // The path of the project the pool belongs to (retained; null: none).
    void setDocumentPath(FNPath* path);
    FNPath* getDocumentPath() const { return documentPath_.get(); }

    // The media of the project, in the order they came, and those put in the pool's trash folder.
    // The pool retains each descriptor it holds and is the descriptor's pool while it does.
    void addMediaDescriptor(PMediaDescriptor* descriptor);
    [[nodiscard]] int32_t countMedia() const { return int32_t(media_.size()); }
    [[nodiscard]] PMediaDescriptor* getMediaAt(int32_t index) const;
    // False when the pool does not hold it; else the descriptor has no pool and no root afterwards.
    bool removeMediaDescriptor(PMediaDescriptor* descriptor);
    void moveToTrash(PMediaDescriptor* descriptor);
    void moveOutOfTrash(PMediaDescriptor* descriptor);
    [[nodiscard]] bool isInTrash(const PMediaDescriptor* descriptor) const;
    [[nodiscard]] int32_t countTrash() const { return int32_t(trash_.size()); }
    [[nodiscard]] PMediaDescriptor* getTrash(int32_t index) const;
    // Drops the media in the trash from the pool; their files stay on disk.
    void emptyTrash();

    // The project folder of the root, where the pool's media are written (not retained; null
    // without one).
    FNPath* getWorkingDirectory() const;
    // Its "Audio" folder, made when missing (one reference for the caller); null without a
    // working directory or when it cannot be made.
    FNPath* getAudioFolderPath() const;
    // The folder of that name inside the parent, made when missing (one reference for the
    // caller); null when it cannot be made. The pool's media and images live in such folders.
    static FNPath* makeFolderIn(FNPath& parent, const char* name);
    // Whether no other descriptor of the pool uses the descriptor's main file (true without one).
    bool isFileUsedOnce(const PMediaDescriptor* descriptor) const;
    // Gives the descriptor a history number one above the highest of the others on its file.
    void assignHistoryNumber(PMediaDescriptor* descriptor);
    // Gives the descriptor and its file a new name; refused while it is being accessed, when the
    // pool does not hold it, or when the file cannot take the name.
    bool renameMedia(PMediaDescriptor* descriptor, const char* name);

    // The clips the pool window shows selected: the given ones replace the previous choice, and
    // the pool's dependents hear of it (code kClipSelectionChanged). The number selected.
    static constexpr int32_t kClipSelectionChanged = 0x50534C; // 'PSL'
    int32_t selectClips(const CmContainer& clips);
    [[nodiscard]] int32_t countSelectedClips() const { return int32_t(selectedClips_.size()); }
    [[nodiscard]] FShared* getSelectedClip(int32_t index) const;

private:
    std::vector<FRef<PMediaDescriptor>> media_;
    std::vector<FRef<PMediaDescriptor>> trash_;
    std::vector<FRef<FShared>> selectedClips_;
    FRef<FNPath> documentPath_;
    MRoot* root_ = nullptr;
    int32_t id_ = 0;
    bool modified_ = false;
};
