// MCurveView: a view that draws an interpolator across its client area, with round handles on
// its points, through a private copy rescaled to the view's pixel size.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"
#include "frame/storage/fpresetpointer.h"

class MInterpolator;

// Reference counted like every view (its parent holds it). Main thread. The source interpolator
// belongs to the caller and is only retained through the link; the pixel copy is the view's own.
class MCurveView : public UView {
    OX_CLASS(MCurveView, UView)
public:
    // curveFlags bits.
    static constexpr int16_t kShowEndPoints = 1;
    static constexpr int16_t kShowHandles = 2;
    static constexpr int16_t kInsertAway = 4;

    MCurveView() = default;
    MCurveView(const URect& frame, MInterpolator* source, int32_t backgroundColor, int32_t frameStyle);
    // The copy watches the same source with a pixel copy of its own.
    MCurveView(const MCurveView& other);
    MCurveView& operator=(const MCurveView&) = delete;
    ~MCurveView() override;

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    void sizeChanged(const URect& oldClientRect) override;
    void updateClientRect() override;

    // With reclone the copy is taken anew from the source; in both cases it is rescaled to pixels.
    void refresh(bool reclone);
    void redrawNow();

    MInterpolator* getSource() const;
    MInterpolator* getCurve() const { return curve; }
    int16_t getCurveFlags() const { return curveFlags; }
    void setCurveFlags(int16_t flags) { curveFlags = flags; }
    int32_t getBackgroundColor() const { return backgroundColor; }
    int32_t getFrameStyle() const { return frameStyle; }

protected:
    MInterpolator* curve = nullptr; // one reference
    int32_t backgroundColor = 0;
    int32_t frameStyle = 0;
    int16_t curveFlags = 0;
    FPresetPointer source;
};
