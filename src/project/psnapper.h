// PSnapper, the program's snap object for time editors: seven snap modes over the grid, event edges
// and the position cursor, with a 20-pixel magnet, and the program-wide zero-crossing switch.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "timeedit/editors/ptimesnapper.h"

class CmContainer;
class MTimeView;
class UStringListValue;
class UValue;

// Reference counted; held by the time edit controller it is installed in. Owns (one reference) its
// mode value, which a clone shares. Main thread.
class PSnapper : public PTimeSnapper {
    OX_CLASS(PSnapper, PTimeSnapper)
public:
    enum Mode : int32_t {
        kGrid = 0,
        kEvents,
        kShuffle,
        kMagneticCursor,
        kGridCursor,
        kEventsCursor,
        kEventsGridCursor,
        kModeCount,
    };
    // The reach of event edges and the cursor, in pixels on screen (both ends included).
    static constexpr double kMagnet = 20.0;
    static constexpr int32_t kModeTag = 1000;

    PSnapper() = default;
    // With an owner the snapper makes its mode value; `allViews` searches every child view of the
    // editor's time view for event edges.
    PSnapper(GEditUnitController* owner, bool allViews);
    PSnapper(const PSnapper& other);
    ~PSnapper() override;

    // False in "Shuffle", which leaves the time alone.
    bool snap(TTime& time, CmObject* drag, int32_t direction) override;
    bool snapX(double& x, int32_t direction) override;
    bool isShuffle() const override;
    bool isZeroCrossing() const override;

    UStringListValue* getMode() const { return mode_.get(); }
    UValue* getModeValue() const override;
    int32_t getModeIndex() const;
    // The program-wide "Snap to Zero Crossing" value; null before start-up made it.
    static UValue* getZeroCrossingValue();
    // Made once, with its preference on the "Audio" page, by the start-up initialiser.
    static void createZeroCrossingValue();

    // The nearest event edge (start, end, snap point) to the time, within the time's own domain;
    // false when no event was looked at.
    bool snapToEvents(TTime& time, CmObject* drag);
    // Searches one view; false when no event was looked at. `result` starts at 0 s, so the project
    // start competes with the edges.
    static bool findNearestEventEdge(MTimeView* view, const CmContainer* exclusion, double target, double& result);

    void update(CmObject* sender, int32_t code) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    bool within(const TTime& a, const TTime& b) const;
    MTimeView* findTimeView() const;
    const CmContainer* findExclusion(MTimeView* view, CmObject* drag) const;

    FRef<UStringListValue> mode_;
    bool allViews_ = false;
};
