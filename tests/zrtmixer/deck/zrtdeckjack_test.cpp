// The deck on a private JACK server (its dummy backend): the switch there and back keeps the
// channels; the server's rate is the only one it takes; and what the program plays is recorded
// from its output ports by jack_rec and found to be the sources at their places.
#include "deckplayfixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>


#include "support/jackserver.h"
#include "support/missingtool.h"
#include "support/testlabels.h"

using decktest::eventually;
using decktest::frames;
using decktest::Placed;

OXBEAM_TEST_LABEL(threaded, "DeckJack.*");

namespace {

class DeckJack : public decktest::DeckPlayFixture {
protected:
    void SetUp() override
    {
        DeckPlayFixture::SetUp();
        if (IsSkipped())
            return;
        std::string why;
        if (!server_.start(why, "decktest"))
            SKIP_FOR_MISSING_TOOL() << "JACK cannot start here (" << why << "): the deck is not tried on JACK.";
    }
    testsupport::JackServer server_;
};


} // namespace

TEST_F(DeckJack, aSwitchToJackAndBackKeepsTheChannelsAndJackTakesOnlyItsOwnRate)
{
    ZRTChannel* mono = addChannel(1);
    ZRTChannel* stereo = addChannel(1, true);
    deck_->pollEngine();
    ASSERT_TRUE(deck_->setDriver("JACK"));
    char name[32] = {};
    SM_getCurrentZORBDriverName(name);
    EXPECT_STREQ(name, "JACK");
    EXPECT_EQ(deck_->getSlotChannel(0), mono);
    EXPECT_EQ(deck_->getSlotChannel(2), stereo);
    EXPECT_EQ(SM_getNumChannels(), 6);
    EXPECT_EQ(deck_->getSampleRate(), 44100.0f);

    EXPECT_EQ(deck_->setSampleRate(48000.0f), 0) << "the server runs at 44100 Hz";
    EXPECT_EQ(deck_->getSampleRate(), 44100.0f);
    EXPECT_EQ(transport_.getSampleRate(), 44100.0f);

    ASSERT_TRUE(deck_->setDriver("Dummy"));
    EXPECT_EQ(deck_->getSlotChannel(2), stereo);
    EXPECT_TRUE(alerts_.texts.empty());
}

TEST_F(DeckJack, whatThePlayingProgramSendsToItsOutputsIsItsTracksSegments)
{
    const std::string s16 = make("s16.wav", {"-b", "16", "-c", "1"}, "synth 0.1 sine 440 vol 0.5");
    const std::string s24 = make("s24.wav", {"-b", "24", "-c", "1"}, "synth 0.1 sine 660 vol 0.5");
    // The segments lie a second into the song: a loaded machine's disk thread has that long after
    // the start to read them, as a real-time engine gets no second chance at a block.
    const std::vector<Placed> timeline = {{s16, 1.0, 0.08, 0.01, 1.0f}, {s24, 1.2, 0.05, 0.0, 0.5f}};
    ZRTChannel* channel = addChannel(1);
    decktest::SegmentSource* source = feed(channel);
    for (const Placed& p : timeline)
        source->add(file(p.file), p.start, p.length, p.offset, p.gain);
    deck_->pollEngine();
    ASSERT_TRUE(deck_->setDriver("JACK"));
    solo(channel->getEngineChannel());

    const std::string recorded = path("recorded.wav");
    const pid_t recorder = ::fork();
    if (recorder == 0) {
        (void)!std::freopen("/dev/null", "w", stdout);
        ::execlp("jack_rec", "jack_rec", "-f", recorded.c_str(), "-d", "3", "-b", "32", "Oxbeam ZQ:out_1",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(recorder, 0);
    // The recorder is connected once the port has a connection.
    std::string out;
    ASSERT_TRUE(eventually([&] {
        run({"jack_lsp", "-c", "Oxbeam ZQ:out_1"}, out);
        return out.find("jack_rec") != std::string::npos || out.find("jackrec") != std::string::npos;
    })) << out;

    ASSERT_TRUE(transport_.locate(TTime(TTimeDomain::seconds(), 0.0)));
    ASSERT_TRUE(transport_.waitForCommands());
    // As a musician's start comes a while after the locate: the engine has read ahead meanwhile
    // (a start at once on a loaded machine may find the first segment's samples not read yet).
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(transport_.start());
    EXPECT_TRUE(eventually([] { return SM_get_samplepos() > frames(1.5); }));
    EXPECT_TRUE(deck_->isRunning());
    int status = 0;
    ::waitpid(recorder, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    (void)transport_.stop();
    (void)transport_.waitForCommands();
    checkRecorded(recorded, timeline, 1e-6);
}
