// PTrackMixerControlStrip: the panel at the left of the track mixer window, built from the skin: the
// window-wide view type, the display filter with a switch per channel kind, the "View Options" menu
// and the view-set menu. Names it does not know are the track mixer device's.
#pragma once

#include <cstdint>

#include "frame/base/uskindelegate.h"
#include "frame/gui/core/ubaseview.h"

class PTrackMixerDevice;
class PTrackMixerWindowMenuValue;
class UIntValue;
class UPresetListValue;
class UStringListValue;
class UValue;

// Shared like every view; its parent holds it. The device is not retained (it outlives its views);
// the window's extended value and the view-set value are. Main thread.
class PTrackMixerControlStrip : public UBaseView, public USkinDelegate {
    OX_CLASS(PTrackMixerControlStrip, UBaseView)
public:
    static constexpr int32_t kViewTypeTag = 8204;
    static constexpr int32_t kExtendedTag = 8203;
    static constexpr int32_t kFirstViewTypeButton = 1100;
    static constexpr int32_t kViewTypeButtons = 8;
    static constexpr int32_t kFirstFilterButton = 1200;
    static constexpr int32_t kFilterButtons = 6;
    static constexpr int32_t kAddViewSet = 1300;
    static constexpr int32_t kRemoveViewSet = 1301;
    static constexpr int32_t kWidth = 82;
    static constexpr int32_t kHeight = 340;

    PTrackMixerControlStrip();
    PTrackMixerControlStrip(PTrackMixerDevice* device, UValue* extended, UPresetListValue* viewSets);
    // A copy is a bare strip: it shares no value and knows no device.
    PTrackMixerControlStrip(const PTrackMixerControlStrip& other) : UBaseView(other), USkinDelegate(other) {}
    PTrackMixerControlStrip& operator=(const PTrackMixerControlStrip&) = delete;
    ~PTrackMixerControlStrip() override;

    // The skin's content again.
    void rebuild();
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    CmObject* getOwner() override { return this; }
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }

    UIntValue* getFilterValue() const { return filter_; }
    UStringListValue* getViewTypeValue() const { return viewType_; }
    PTrackMixerWindowMenuValue* getWindowMenuValue() const { return windowMenu_; }
    UValue* getFilterButton(int32_t bit) const;
    UValue* getViewTypeButton(int32_t index) const;
    UValue* getViewSetsButton() const { return viewSetsButton_; }

private:
    void flipFilterBit(int32_t bit);
    void showViewSetMenu();

    PTrackMixerDevice* device_ = nullptr;
    PTrackMixerWindowMenuValue* windowMenu_ = nullptr;
    UStringListValue* viewType_ = nullptr;
    UValue* extended_ = nullptr;
    bool ownExtended_ = false;
    UValue* viewTypeButtons_[kViewTypeButtons] = {};
    UIntValue* filter_ = nullptr;
    UValue* filterButtons_[kFilterButtons] = {};
    UValue* viewSetsButton_ = nullptr;
    UPresetListValue* viewSets_ = nullptr;
};
