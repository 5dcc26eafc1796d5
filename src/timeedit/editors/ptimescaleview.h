// PTimeScaleView, the ruler above an editor's event area: ticks and labels in the scale's time
// format, the cycle range between the locators, locating, scrubbing, locator drags and the format menu.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/ttimevalue.h"

// Lives in its window's view tree; observes and retains its locator values. Main thread.
class PTimeScaleView : public PTimeView {
    OX_CLASS(PTimeScaleView, PTimeView)
public:
    // Options.
    static constexpr uint32_t kShowsCycle = 0x1;
    static constexpr uint32_t kAlternateLook = 0x4;
    // Hover states.
    static constexpr uint32_t kOverLeftHandle = 0x100;
    static constexpr uint32_t kOverRightHandle = 0x200;
    static constexpr uint32_t kInTopStrip = 0x400;
    // Menu tags of the format menu beyond the time formats.
    static constexpr int32_t kTimeLinearTag = 100;
    static constexpr int32_t kBarsBeatsLinearTag = 101;

    PTimeScaleView(const URect& rect, uint32_t options);
    ~PTimeScaleView() override;

    void setOptions(uint32_t options);
    uint32_t getOptions() const { return options_; }
    void setLocatorValues(TTimeValue* left, TTimeValue* right);
    TTimeValue* getLeftLocatorValue() const { return left_.get(); }
    TTimeValue* getRightLocatorValue() const { return right_.get(); }
    uint32_t getHover() const { return hover_; }

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override { return onMouseMove(where); }
    bool onMouseExit(const UPoint& where) override;
    GSelection* createSelection() override { return nullptr; }
    bool setTimeScale(PTimeScale* scale) override;
    bool sizeToTimeRange() override;
    // Pops up the time-format menu at a point of the ruler.
    void showFormatMenu(const UPoint& where);

    // The "Zoom while Locating in Time Scale" preference.
    static bool isZoomWhileLocating();
    static void setZoomWhileLocating(bool on);

private:
    enum class Drag { kNone, kLeft, kRight };
    bool locatorXs(int32_t& left, int32_t& right) const;
    void drawLinear(UDrawDevice& port, const URect& rect);
    void drawMusical(UDrawDevice& port, const URect& rect);
    void drawTick(UDrawDevice& port, int32_t x, int32_t level) const;
    void drawLabel(UDrawDevice& port, const char* text, int32_t x, bool beatFont);
    void drawCycle(UDrawDevice& port, const URect& rect);
    void zoomDrag(const UPoint& where);
    void zoomStep(int32_t y, int32_t lastY, const TTime& origin);
    void trackDrag(const UPoint& where, Drag drag, int32_t modifiers);
    void setBothLocators(const TTime& time);
    void commitLocator(Drag drag, const TTime& time);
    bool isLocatorOfTransport(const TTimeValue* value, int32_t tag) const;

    uint32_t options_ = 0;
    uint32_t hover_ = 0;
    FRef<TTimeValue> left_;
    FRef<TTimeValue> right_;
    FRef<TTimeValue> dragValue_; // shown in place of the dragged locator
    Drag dragging_ = Drag::kNone;
    bool locating_ = false;
};
