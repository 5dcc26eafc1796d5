// PTimeOverview, the strip that shows an editor's whole edit range with a box around the part now
// visible; moving the box or its edges scrolls and zooms the editor, a box drawn in the upper half
// zooms to that stretch. Editors derive their overviews from it and draw their content under the box.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/ttimevalue.h"

class GModel;
class PTimeEditController;

// Lives in its editor's frame (made by a unit's createOverview); retains the controller's two
// visible-range values and depends on them; the controller outlives it and is not counted. It has
// a time scale of its own, set by its creator, spanning the edit range over its width. Main thread.
class PTimeOverview : public PTimeView {
    OX_CLASS(PTimeOverview, PTimeView)
public:
    // Grab zone of the box's edges, pixels inside the box.
    static constexpr int32_t kEdgeZone = 10;

    PTimeOverview();
    PTimeOverview(const URect& rect, GModel* model, PTimeEditController* controller);
    ~PTimeOverview() override;

    // Redraws when the visible range changes.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;

    // The content under the box; nothing in this class.
    virtual void drawContent(UDrawDevice& port, const URect& clip);
    // Fits the strip's time scale to the controller's edit range.
    virtual void updateVisibleRange();
    // Zooms the controller to the two values' times.
    void applyVisibleRange();

    PTimeEditController* getController() const { return controller_; }
    // The box's edges in the strip; false without a scale or values.
    bool getBox(int32_t& x1, int32_t& x2) const;

private:
    void dragBox(const UPoint& where, int32_t x1, int32_t x2);
    void drawZoomBand(const UPoint& where);
    void zoomTo(int32_t left, int32_t right);

    FRef<TTimeValue> visibleStart_;
    FRef<TTimeValue> visibleEnd_;
    PTimeEditController* controller_ = nullptr; // not counted
};
