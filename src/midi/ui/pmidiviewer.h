// PMidiViewer, the base of the MIDI editors' event viewers: the preview of a note while it is drawn
// or clicked.
#pragma once

#include <cstdint>

#include "engine/mevent.h"
#include "frame/base/fref.h"
#include "timeedit/editors/meventviewer.h"

// A view of its editor; main thread.
class PMidiViewer : public MEventViewer {
    OX_CLASS(PMidiViewer, MEventViewer)
public:
    PMidiViewer() = default;
    PMidiViewer(const URect& rect, MContext* context, CmObject* model) : MEventViewer(rect, context, model) {}
    PMidiViewer(const PMidiViewer& other) = default;

    // Whether the edited part's track can sound a preview note; a viewer without an output cannot.
    virtual bool canPreview();
    // Starts sounding the note, or stops the preview when the note is null.
    virtual void previewNote(int32_t flags, MEvent* note);
    // Keeps the previewed note (retained), releasing the one kept before.
    void setPreviewedNote(MEvent* note);
    MEvent* getPreviewedNote() const { return previewed_.get(); }

private:
    FRef<MEvent> previewed_;
};
