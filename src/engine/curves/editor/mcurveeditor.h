// MCurveEditor: the curve view edited with the mouse: a press grabs the nearest point, a drag moves
// it, dragging it far outside deletes it, and a press away from every point may insert one.
#pragma once

#include <cstdint>

#include "engine/curves/editor/mcurveview.h"
#include "frame/base/fref.h"

class GActionProcessorBase;
class MInterpolator;

// Reference counted like every view; main thread. It retains the action processor given to it and
// takes its own undo steps off it when it dies, since it is their target.
class MCurveEditor : public MCurveView {
    OX_CLASS(MCurveEditor, MCurveView)
public:
    MCurveEditor();
    MCurveEditor(const URect& frame, MInterpolator* source, int32_t backgroundColor, int32_t frameStyle);
    // The copy has the same modes and no action processor.
    MCurveEditor(const MCurveEditor& other);
    MCurveEditor& operator=(const MCurveEditor&) = delete;
    ~MCurveEditor() override;

    bool onMouseDown(const UPoint& where) override;
    // Undo and redo of a whole press: the source's points before and after it.
    int32_t handleMessage(FMessage& message) override;

    void setEndPointMode(int16_t mode);
    int16_t getEndPointMode() const { return endPointMode; }
    void setMinPointCount(int16_t count) { minPointCount = count; }
    int16_t getMinPointCount() const { return minPointCount; }
    int32_t getGrabbed() const { return grabbed; }
    // Each press that changed the curve becomes one undo step on this processor (null: none).
    void setActionProcessor(GActionProcessorBase* processor);

    // The point index nearest in x to a local position, −1 for an insert or when none is eligible.
    int32_t hitTest(const UPoint& where) const;

protected:
    // Moves the grabbed point (or inserts one) at a clamped local position, in the source and the copy.
    void applyPosition(const UPoint& pos, bool insert);
    void deleteGrabbed();

    int32_t grabbed = 0;
    int16_t endPointMode = 0;
    int16_t minPointCount = 2;

private:
    void recordEdit(MInterpolator* before);

    FRef<GActionProcessorBase> processor_;
};
