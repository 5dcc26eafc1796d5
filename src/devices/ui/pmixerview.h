// PMixerView: the content of a mixer window: a horizontally scrolling row of channel strips, one per
// channel of a mixer device, kept in step with it. PMixerSetView shows only the channels a mixer set
// marks as shown, in folder order, and is built anew when the set or the device changes.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/ubaseview.h"

class PChannel;
class PMixerDevice;
class PMixerSet;
class URowColumn;
class UScrollView;

// Shared like every view; its window holds it. A dependent of the device and of every channel with a
// strip, none retained: each tells the view with code 2 before it goes. Main thread.
class PMixerView : public UBaseView {
    OX_CLASS(PMixerView, UBaseView)
public:
    static constexpr int32_t kHorizontalStep = 40;

    PMixerView() = default;
    // No strip yet: they come with the device's first notice.
    PMixerView(const URect& rect, PMixerDevice* device);
    // A copy shows nothing and follows nothing.
    PMixerView(const PMixerView& other) : UBaseView(other) {}
    PMixerView& operator=(const PMixerView&) = delete;
    ~PMixerView() override;

    // At `index` (0 the front) when it lies within the list, else at the end; false when the
    // channel makes no strip (it stays listed).
    bool addStrip(PChannel* channel, int32_t index);
    // False when the row has no strips.
    bool removeStrip(PChannel* channel);
    void update(CmObject* sender, int32_t code) override;
    // After the strips changed; nothing here.
    virtual void layoutChanged() {}

    PMixerDevice* getDevice() const { return device_; }
    URowColumn* getRow() const { return row_; }
    UScrollView* getScrollView() const { return scroll_; }
    const std::vector<PChannel*>& getChannels() const { return channels_; }
    // The channels whose strips stand in the row, in row order.
    std::vector<PChannel*> channelsOfStrips() const;

protected:
    bool isListed(const PChannel* channel) const;
    // The channel that sent code 2, found by address.
    PChannel* listedSender(const CmObject* sender) const;

private:
    PMixerDevice* device_ = nullptr;
    std::vector<PChannel*> channels_; // in strip order, not retained
    UScrollView* scroll_ = nullptr;   // a child view
    URowColumn* row_ = nullptr;       // the scroll view's client
};

class PMixerSetView : public PMixerView {
    OX_CLASS(PMixerSetView, PMixerView)
public:
    PMixerSetView() = default;
    // Depends on the set (not retained) and builds its strips at once.
    PMixerSetView(const URect& rect, PMixerSet* set, PMixerDevice* device);
    PMixerSetView(const PMixerSetView& other) : PMixerView(other) {}
    ~PMixerSetView() override;

    void update(CmObject* sender, int32_t code) override;
    // The device channel of a folder entry; false when the device has none there. A subclass that
    // shows several strips for one entry sets `more` to be asked again with `sub` one higher.
    virtual bool channelForEntry(int32_t folder, int32_t index, int32_t sub, int32_t& channelIndex, bool& more);
    PMixerSet* getSet() const { return set_; }

private:
    void rebuild();

    PMixerSet* set_ = nullptr;
};
