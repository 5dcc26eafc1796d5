// PMixerWindow: the document window of a mixer: a scrolling row of channel strips of one mixer
// device, filtered, ordered by channel number, numbered from 1 and sized to its strips; it handles
// the mixer commands "Group" and "Ungroup" and holds the view-master switch.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pmixerdevice.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/values/uvalue.h"

class PChannel;
class PChannelView;
class URowColumn;
class UScrollView;

// Decides which channels get a strip; owned by whoever sets it on the window (it outlives it).
class PMixerStripFilter {
public:
    virtual ~PMixerStripFilter() = default;
    virtual bool accept(PChannel* channel) = 0;
};

// A document window (the desktop holds it once shown). It is a dependent of its device and of each
// channel with a strip, neither retained: the device outlives the window, a going channel tells it
// with code 2. Main thread.
class PMixerWindow : public UDocWindow, public PMixerWindowLink {
    OX_CLASS(PMixerWindow, UDocWindow)
public:
    PMixerWindow() : PMixerWindow(URect(0, 0, 400, 300), 0, nullptr) {}
    // The strips come with the device's first change notice (or addChannel).
    PMixerWindow(const URect& rect, int32_t style, PMixerDevice* device);
    // A copy shows nothing and follows nothing.
    PMixerWindow(const PMixerWindow& other);
    PMixerWindow& operator=(const PMixerWindow&) = delete;
    ~PMixerWindow() override;

    // Without a filter every channel gets a strip.
    void setStripFilter(PMixerStripFilter* filter) { filter_ = filter; }
    // The channel's strip, in its place by number; null when the filter refuses it or it has none.
    UView* addChannel(PChannel* channel);
    // False when the row is empty.
    bool removeStrip(PChannel* channel);
    UValue* getViewMasterValue() override;

    // The device's notices bring the row in line with its channels; a channel's code 2 removes its strip.
    void update(CmObject* sender, int32_t code) override;
    // "Group" and "Ungroup" of the category "Edit".
    int32_t handleMessage(FMessage& message) override;
    // The scroll view fills the window, right of the room kept at the left.
    void sizeChanged(const URect& oldClientRect) override;

    // The strip of a channel (a channel view of the row); null when it has none.
    PChannelView* findStrip(const PChannel* channel) const;
    int32_t countStrips() const;
    PChannelView* getStripAt(int32_t index) const;
    URowColumn* getRow() const { return row_; }
    UScrollView* getScrollView() const { return scroll_; }
    PMixerDevice* getDevice() const { return device_; }

protected:
    virtual UView* createStrip(PChannel* channel);
    // Narrowed down to no strips and widened up to all, never heightened by dragging.
    virtual void updateSizeLimits();
    virtual void numberStrips();

private:
    bool accepts(PChannel* channel) const { return !filter_ || filter_->accept(channel); }
    bool isListed(const PChannel* channel) const;
    // The row's views in order; none for a copy without a row.
    std::vector<UView*> rowViews() const;
    void unlist(PChannel* channel);
    // The strip leaves the row and is released; false when the row is empty.
    bool dropStrip(PChannel* channel);
    // Brings the row in line with the device's channels; true when something changed.
    bool followDevice();
    // Whether the strips show channels of the device, still accepted, in the device's order; then
    // the accepted channels without a strip, in that order.
    bool rowInLine(std::vector<PChannel*>& unlisted) const;

    PMixerDevice* device_ = nullptr;     // not retained
    UScrollView* scroll_ = nullptr;      // a child view
    URowColumn* row_ = nullptr;          // the scroll view's client
    PMixerStripFilter* filter_ = nullptr; // not owned
    UValue viewMaster_;
    std::vector<PChannel*> channels_;    // with a strip, by number; not retained
};
