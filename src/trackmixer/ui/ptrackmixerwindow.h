// PTrackMixerWindow: the track mixer's window: the control strip at its left, the strips of the
// channels its display filter lets through, and optionally the audio mixer's master strip at its
// right. Its settings live in the track mixer's attribute set; it moves the selection with the arrow
// keys, offers the mixer's settings commands and meter modes in its context menu, and applies Solo,
// Mute, Record Enable, Copy and Paste to the selected channels.
#pragma once

#include <cstdint>

#include "devices/ui/pmixerwindow.h"
#include "trackmixer/ptrackmixerattributesset.h"

class PTrackMixerChannelFilter;
class PTrackMixerChannelStrip;
class PTrackMixerControlStrip;
class PTrackMixerDevice;
class UPresetListValue;
class UValue;

// A document window (the desktop holds it once shown). The device outlives the window and is not
// retained; the set is. Main thread.
class PTrackMixerWindow : public PMixerWindow {
    OX_CLASS(PTrackMixerWindow, PMixerWindow)
public:
    static constexpr int32_t kExtendedTag = 8203;
    static constexpr int32_t kWindowStyle = 12787;

    PTrackMixerWindow() = default;
    PTrackMixerWindow(PTrackMixerDevice* device, PTrackMixerAttributesSet* set);
    // A copy shows nothing and follows nothing.
    PTrackMixerWindow(const PTrackMixerWindow& other) : PMixerWindow(other) {}
    PTrackMixerWindow& operator=(const PTrackMixerWindow&) = delete;
    ~PTrackMixerWindow() override;

    // 0 hides the master strip, 1 shows it, 2 makes it again when it is shown.
    void showMasterStrip(int32_t mode);
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    PTrackMixerControlStrip* getControlStrip() const { return controlStrip_; }
    UView* getMasterStrip() const { return masterStrip_; }
    UValue* getDisplayFilterValue() const { return displayFilter_; }
    PTrackMixerChannelFilter* getChannelFilter() const { return channelFilter_; }
    PTrackMixerChannelStrip* findChannelStrip(const PChannel* channel) const;
    int32_t getScrollPosition() const;
    void setScrollPosition(int32_t position);

protected:
    UView* createStrip(PChannel* channel) override;
    void updateSizeLimits() override;

private:
    PTrackMixerDevice* trackMixer() const;
    PTrackMixerTable* deviceTable(bool create) const;
    // The set changed (a view set was chosen, or the filter): the window and its strips follow it.
    void applySet();
    void addContextItems(FMessage& message);
    int32_t editCommand(FMessage& message, bool execute);
    void toggleOnSelected(int32_t tag);
    void moveSelection(int32_t step);
    void nudgeVolumes(int32_t direction);
    void showSelectedChannel();

    PTrackMixerControlStrip* controlStrip_ = nullptr; // a child view
    UView* masterStrip_ = nullptr;                    // a child view while shown
    UValue* extendedView_ = nullptr;                  // owned
    UValue* displayFilter_ = nullptr;                 // retained
    UValue* selectedChannel_ = nullptr;               // the device's; not retained
    UPresetListValue* viewSets_ = nullptr;            // retained
    PTrackMixerChannelFilter* channelFilter_ = nullptr; // owned
    PTrackMixerAttributesSet* set_ = nullptr;        // retained
};
