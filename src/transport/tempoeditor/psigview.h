// PSignatureView, the signature lane at the top of the tempo track editor: every time signature as
// a flag with its fraction at its bar, added, selected, moved, modified and deleted with the mouse,
// the edit commands and the tool bar's "selectedBar"; PSignatureMoveManip drags one signature.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/values/urationalvalue.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/ttimedomain.h"

class GAction;
class MRoot;
class MSignatureTrackEvent;
class MTimeSignatureEvent;
class URationalValue;
class UValue;
class UDrawPort;
class USprite;

// Lives in the editor's view tree as long as its edit frame. Retains the signature track and is one
// of its dependents (and of the tempo track's, whose changes move bars on a seconds axis), and holds
// the "selectedBar" value it binds; the root is borrowed from the window. Main thread.
class PSignatureView : public PTimeView {
    OX_CLASS(PSignatureView, PTimeView)
public:
    // The tag under which the lane hears "selectedBar".
    static constexpr int32_t kSelectedBarTag = 1;
    // A signature's flag and text reach from 10 pixels left of its bar to 30 right of it.
    static constexpr int32_t kLeftReach = 10;
    static constexpr int32_t kRightReach = 30;

    PSignatureView() = default;
    explicit PSignatureView(MRoot* root);
    PSignatureView(const PSignatureView& other);
    ~PSignatureView() override;

    using PTimeView::selectionChanged;
    void update(CmObject* sender, int32_t code) override;
    // The "Edit" actions "Select All", "Select None" and "Delete".
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    void setUnitController(GEditUnitController* unit) override;
    bool selectionWillChange(GSelection* selection) override { return hideSelection(selection); }
    bool selectionChanged(GSelection* selection) override { return showSelection(selection); }
    // The selection frames go and come back with a redraw of the lane.
    bool hideSelection(GSelection* selection) override;
    bool showSelection(GSelection* selection) override;
    GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where) override;
    // Signatures sit on bar starts: the point goes to the top edge at the nearest bar.
    bool snapPoint(UPoint& where, CmObject* source) override;
    CmObject* findObjectAt(const UPoint& where) override;
    bool findObjectsInRect(const URect& rect, CmContainer& into) override;
    bool getObjectRect(CmObject* object, URect& out) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;

    // The rectangle of a signature's flag and text; answers its x.
    int32_t getSignatureRect(const MTimeSignatureEvent* event, URect& out) const;
    int32_t positionToX(double ticks) const;
    // The tick position of the bar start nearest to the time at x (plus the 2 pixels the flag's
    // line lies left of the mouse).
    int32_t barAt(int32_t x) const;
    void drawSignature(const MTimeSignatureEvent* event, UDrawDevice& port, int32_t x, bool selected);
    // "selectedBar" shows the signature, or is disabled without one.
    void updateSelectedBar(const MTimeSignatureEvent* event);
    // A 4/4 signature at the nearest bar, as one undo step ("Add Signature").
    void addSignatureAt(const UPoint& where);
    // Every signature selected (all) or none; false without a selection.
    bool selectAll(bool all);
    // Deletes the action's object, or the selected signatures, never the first one.
    bool deleteSignatures(GAction& action);
    void setSelectedBarValue(UValue* value);

    MRoot* getRoot() const { return root_; }
    MSignatureTrackEvent* getSignatureTrack() const { return signatureTrack_.get(); }
    const TTimeDomain& getDomain() const { return domain_; }
    bool isSelectionShown() const { return showSelection_; }
    void setShowSelection(bool show) { showSelection_ = show; }
    // Selected when the signature track next reports a change.
    void setPendingSelection(MTimeSignatureEvent* event) { pendingSelection_ = event; }
    MTimeSignatureEvent* getPendingSelection() const { return pendingSelection_; }

private:
    TTimeDomain domain_;
    FRef<URationalValue> selectedBar_;                // held while bound
    FRef<MSignatureTrackEvent> signatureTrack_;
    bool showSelection_ = true;
    MTimeSignatureEvent* pendingSelection_ = nullptr; // in the track or on its way back
    MRoot* root_ = nullptr;                           // borrowed
};

// One drag of a signature: out of the track while it moves, back at the bar where it is let go.
// Made by the lane at a press; lives for that press. Main thread.
class PSignatureMoveManip : public GManipulator {
    OX_CLASS(PSignatureMoveManip, GManipulator)
public:
    PSignatureMoveManip() = default;
    PSignatureMoveManip(PSignatureView* lane, const UPoint& start, MTimeSignatureEvent* event);
    PSignatureMoveManip(const PSignatureMoveManip& other) = default;

    bool track() override;
    bool finish() override { return true; }
    MTimeSignatureEvent* getEvent() const { return event_; }

    static void drawSprite(UDrawPort& port, USprite& sprite);

private:
    MTimeSignatureEvent* event_ = nullptr; // borrowed: the track's, or in this drag's hands
};
