// PTrackEffectWindow: the settings window of one mixer channel (audio or MIDI): the track mixer's
// header, the channel's editor and three further views of it side by side. The arrow keys move the
// selection of the channel's mixer, the context menu offers the mixer settings commands, and the Edit
// commands act on the channel.
#pragma once

#include <cstdint>

#include "frame/gui/core/udocwindow.h"

class PChannelView;
class PMixerChannel;

// A document window (the desktop holds it once shown). It retains its channel, which knows it as
// its editor window while it shows it. Main thread.
class PTrackEffectWindow : public UDocWindow {
    OX_CLASS(PTrackEffectWindow, UDocWindow)
public:
    static constexpr int32_t kWindowStyle = 9202;
    static constexpr int32_t kEditorView = 1001;
    static constexpr int32_t kHeaderView = 1003;
    static constexpr int32_t kFirstExtraView = 1004; // then 1006 and 1005
    static constexpr int32_t kExtraView = 1005;
    static constexpr int32_t kOptionalView = 1006;

    PTrackEffectWindow() = default;
    explicit PTrackEffectWindow(PMixerChannel* channel);
    // A copy shows no channel.
    PTrackEffectWindow(const PTrackEffectWindow& other) : UDocWindow(other) {}
    PTrackEffectWindow& operator=(const PTrackEffectWindow&) = delete;
    ~PTrackEffectWindow() override;

    PMixerChannel* getChannel() const { return channel_; }
    void setChannel(PMixerChannel* channel);
    void updateTitle();
    int32_t handleMessage(FMessage& message) override;
    bool onKeyDown(const UKeyCode& key) override;

    UView* getEditorView() const { return editor_; }
    UView* getHeaderView() const { return header_; }

private:
    void dropViews();
    void makeViews();
    void layoutViews();
    int32_t editCommand(FMessage& message, bool execute);

    PMixerChannel* channel_ = nullptr; // retained
    UView* editor_ = nullptr;          // child views
    UView* header_ = nullptr; // the track mixer's header, or a channel view of the channel's own
    PChannelView* view1004_ = nullptr;
    PChannelView* view1005_ = nullptr;
    PChannelView* view1006_ = nullptr;
};
