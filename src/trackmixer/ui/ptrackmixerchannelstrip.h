// PTrackMixerChannelStrip: one channel in the track mixer window: a menu strip from the skin above
// the channel's own view in the narrow or the wide form. The chosen form and the channel's hideable
// mark live in the track mixer's attribute set.
#pragma once

#include <cstdint>

#include "devices/ui/pchannelview.h"
#include "trackmixer/ptrackmixerattributesset.h"

class PTrackMixerAttributesSet;
class PTrackMixerViewMenuValue;
class UStringListValue;
class UValue;

// Shared like every view; the window's strip row holds it. The set is not retained (the device
// keeps it while the window lives); the window's extended value is. Main thread.
class PTrackMixerChannelStrip : public PChannelStrip {
    OX_CLASS(PTrackMixerChannelStrip, PChannelStrip)
public:
    static constexpr int32_t kNarrowEditor = 0x1000;
    static constexpr int32_t kWideEditor = 0x1001;

    PTrackMixerChannelStrip();
    // viewType: the name of the view type to start with; null starts wide.
    PTrackMixerChannelStrip(const URect& frame, const char* name, PChannel* channel, PTrackMixerAttributesSet* set,
                            UValue* extended, const char* viewType);
    // A copy is a bare strip: no channel, no values.
    PTrackMixerChannelStrip(const PTrackMixerChannelStrip& other) : PChannelStrip(other) {}
    PTrackMixerChannelStrip& operator=(const PTrackMixerChannelStrip&) = delete;
    ~PTrackMixerChannelStrip() override;

    // The channel's table in the set; null without a set.
    PTrackMixerTable* findTable(bool create);
    void setChannel(PChannel* channel) override;
    // The menu strip and the channel's view again, for the current view type.
    void rebuild();
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;

    UStringListValue* getViewTypeList() const { return viewTypes_; }
    UValue* getHideValue() const { return hide_; }
    PTrackMixerViewMenuValue* getViewMenuValue() const { return viewMenu_; }
    bool isNarrow() const;

private:
    void postUpdateView();

    PTrackMixerAttributesSet* set_ = nullptr;
    int32_t maxViewType_ = 1;
    UStringListValue* viewTypes_ = nullptr;
    UValue* extended_ = nullptr;
    UValue* hide_ = nullptr;
    PTrackMixerViewMenuValue* viewMenu_ = nullptr;
};
