// PChannelView: a view that hosts the editor view a channel makes for it; PChannelStrip: the channel
// view of a mixer strip, whose skin finds the channel's values by name and which shows its place in
// a label.
#pragma once

#include <cstdint>

#include "frame/base/uskindelegate.h"
#include "frame/gui/core/ubaseview.h"

class PChannel;
class ULabel;

// Shared like every view; its parent view holds it. The channel is not retained: whoever shows it
// drops the view, or shows another channel, before the channel goes. Main thread.
class PChannelView : public UBaseView {
    OX_CLASS(PChannelView, UBaseView)
public:
    PChannelView() : PChannelView(URect(), -1, nullptr) {}
    PChannelView(const URect& rect, int32_t editorKind, const char* name);
    PChannelView(const PChannelView& other) : UBaseView(other), editorKind_(other.editorKind_) {}

    // The channel's editor of the view's kind replaces the one shown; the same channel again
    // changes nothing.
    virtual void setChannel(PChannel* channel);
    PChannel* getChannel() const { return channel_; }
    int32_t getEditorKind() const { return editorKind_; }

protected:
    void storeChannel(PChannel* channel) { channel_ = channel; }

private:
    int32_t editorKind_;
    PChannel* channel_ = nullptr; // not retained
};

// The strip's content comes from its skin (or the channel subclass that makes it); the label named
// "indexLabel" there shows the strip's place, counted from 1.
class PChannelStrip : public PChannelView, public USkinDelegate {
    OX_CLASS(PChannelStrip, PChannelView)
public:
    static constexpr int32_t kStripKind = 1000;

    PChannelStrip() : PChannelStrip(URect(), "Strip", nullptr) {}
    // The channel is for subclasses that build their strip from it; this class does not hold it.
    PChannelStrip(const URect& rect, const char* name, PChannel* channel);
    PChannelStrip(const PChannelStrip& other) : PChannelView(other), USkinDelegate(other) {}

    // A strip was made from its channel: it only takes note of the channel (asking the channel
    // for its strip again would put a second strip inside this one).
    void setChannel(PChannel* channel) override;
    virtual void setChannelNumber(int32_t number);
    int32_t getChannelNumber() const { return channelNumber_; }
    ULabel* getNumberLabel() const { return numberLabel_; }

    // "recordState" is the transport's record state; every other name is the channel's.
    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;
    // Keeps the label named "indexLabel".
    UView* checkView(UView* view, UIViewTemplate* description) override;
    CmObject* getOwner() override { return this; }
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }

private:
    ULabel* numberLabel_ = nullptr; // in the strip's view tree
    int32_t channelNumber_ = -1;
};
