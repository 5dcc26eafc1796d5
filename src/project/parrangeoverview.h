// PArrangeOverview: the project window's overview strip: a miniature of the whole project, one band
// per ordinary track with a box per part, under the box of the visible range.
#pragma once

#include "frame/base/fref.h"
#include "timeedit/editors/ptimeoverview.h"

class MRoot;
class PTimeEditController;
class PTrackList;
class UBitmap;

// Made by the project window's controller in its overview place, with the project's track list as
// model (retained, as every view's model) and a time scale of its own. It renders the miniature into
// a bitmap of its size only when the project, the rows or its width change, so that moving the
// visible box only copies the bitmap. While attached it is a dependent of the project root. Main thread.
class PArrangeOverview : public PTimeOverview {
    OX_CLASS(PArrangeOverview, PTimeOverview)
public:
    PArrangeOverview() = default;
    PArrangeOverview(const URect& rect, PTrackList* trackList, PTimeEditController* controller);
    PArrangeOverview(const PArrangeOverview& other);
    PArrangeOverview& operator=(const PArrangeOverview&) = delete;
    ~PArrangeOverview() override;

    PTrackList* getTrackList() const;
    // The rendered miniature; null before the first rendering and while not in a window.
    UBitmap* getImage() const { return image_.get(); }
    void renderTracks();

    void update(CmObject* sender, int32_t code) override;
    void sizeChanged(const URect& oldClientRect) override;
    void attached(UView* parent) override;
    void removed(UView* parent) override;
    void drawContent(UDrawDevice& port, const URect& clip) override;

private:
    MRoot* getRoot() const;
    void rerender();

    FRef<UBitmap> image_;
    MRoot* observed_ = nullptr; // not counted: only while attached, and the track list holds the root
};
