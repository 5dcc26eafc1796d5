// The deck tests' fixture: settings, a transport and a mixer of the test's own, the engine on the
// Dummy driver, alerts caught, a track output that serves audio segments, and offline renders of
// the engine's outputs.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "audiofile/cluster/paudiosegment.h"
#include "support/eventually.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "transport/tgtransport.h"
#include "zrtmixer/deck/zrtdeck.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace decktest {

using testsupport::eventually;


// Stands for an audio track's output: hands out its segments in time order, from any thread.
class SegmentSource : public POutput {
public:
    SegmentSource() : POutput(nullptr, "Track Output") {}
    // A segment of the stream: at `start` seconds, `length` seconds long, from `offset` seconds in.
    void add(AudioStream* stream, double start, double length, double offset = 0.0, float gain = 1.0f);
    PEvent* getNextEvent(double until) override;
    bool locate(double position) override;
    int32_t countLocates();
    // Lets every segment (and with it its stream) go.
    void clear();

private:
    std::mutex lock_;
    std::vector<FRef<PAudioSegment>> segments_;
    size_t next_ = 0;
    int32_t locates_ = 0;
};

// Catches what the deck shows the user.
class CaughtAlerts : public PStudioWindows {
public:
    void registerPanel(const char*, PanelCreator, void*) override {}
    bool unregisterPanel(const char*, PanelCreator) override { return false; }
    int32_t countPanels() const override { return 0; }
    bool getPanelName(int32_t, CmCString&) const override { return false; }
    void removeAllPanels() override {}
    CmObject* showPanel(int32_t) override { return nullptr; }
    CmObject* showPanelByName(const char*) override { return nullptr; }
    void showPanelStrip() override {}
    void closePanelStrip() override {}
    CmObject* createSetupDialog() override { return nullptr; }
    void alert(const char* text) override { texts.emplace_back(text); }

    std::vector<std::string> texts;
};

class DeckFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A mixer channel through the deck, as a track asks for one (kind 1 audio, others group).
    ZRTChannel* addChannel(int32_t kind, bool stereo = false);
    // A track output connected to the channel's input; the fixture disconnects it at the end.
    SegmentSource* feed(ZRTChannel* channel);
    // Renders [first, first + frames) offline; one vector per output port 0..ports-1.
    std::vector<std::vector<float>> render(int32_t first, int32_t frames, int32_t ports = 2);
    // A file in the test's own folder.
    std::string path(const std::string& name) const;
    // Runs a program found on PATH without a shell; its exit code, what it printed in `out`.
    static int run(const std::vector<std::string>& argv, std::string& out);

    FDefaultPool pool_;
    TGTransport transport_;
    CaughtAlerts alerts_;
    PStudioWindows* previousWindows_ = nullptr;
    FRef<ZRTMixerDevice> mixer_;
    FRef<ZRTDeck> deck_;
    std::vector<FRef<ZRTChannel>> channels_; // the tracks' references
    std::vector<FRef<SegmentSource>> sources_;
    std::string dir_;
};

} // namespace decktest
