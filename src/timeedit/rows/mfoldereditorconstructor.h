// MFolderEditorConstructor: opening a folder's block opens the editors of the parts inside it.
#pragma once

#include "timeedit/editors/meditorconstructor.h"

// Registered once at start-up by the folder row's initialiser; main thread.
class MFolderEditorConstructor : public MEditorConstructor {
    OX_CLASS(MFolderEditorConstructor, MEditorConstructor)
public:
    MFolderEditorConstructor() = default;
    MFolderEditorConstructor(const MFolderEditorConstructor& other) = default;

    bool canEdit(MEvent* event) override;
    // Only the first block among the contexts is opened: its parts go to every other constructor.
    bool createEditor(const MContextList& contexts, MWindowList& result) override;
};
