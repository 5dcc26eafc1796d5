// The deck's feeder through the engine, rendered offline: sources made by sox in the sizes and
// layouts the engine reads play at their positions with silence between them, exactly as an
// independent reader of the files says; a locate into a segment plays from that offset; the
// transport's stop time cuts; a channel without a source and the preview pair stay silent.
#include "deckfixture.h"

#include <fstream>
#include <sstream>

#include "audiofile/audiofile.h"
#include "audiofile/audiomemorystream.h"
#include "frame/storage/fnpath.h"
#include "support/missingtool.h"
#include "support/testlabels.h"
#include "zrtmixer/zrtchannelports.h"

using decktest::DeckFixture;
using decktest::SegmentSource;

OXBEAM_TEST_LABEL(threaded, "DeckFeeder.*");

namespace {

constexpr double kRate = 44100.0;

// One segment of the timeline, as the test places it and as the oracle reads it.
struct Placed {
    std::string file; // a sox-made file, or empty for the memory block
    double start;
    double length;
    double offset;
    float gain;
};

int32_t frames(double seconds) { return int32_t(seconds * kRate + 0.5); }

class DeckFeeder : public DeckFixture {
protected:
    void SetUp() override
    {
        DeckFixture::SetUp();
        std::string out;
        if (run({"sox", "--version"}, out) != 0)
            SKIP_FOR_MISSING_TOOL() << "sox is not installed: the feeder's sources cannot be made";
        ASSERT_TRUE(deck_->openPorts());
    }

    // A source file made by sox from its arguments (after the output's format options).
    std::string make(const std::string& name, const std::vector<std::string>& format, const std::string& synth)
    {
        std::vector<std::string> argv{"sox", "-n", "-r", "44100"};
        argv.insert(argv.end(), format.begin(), format.end());
        argv.push_back(path(name));
        std::istringstream words(synth);
        for (std::string word; words >> word;)
            argv.push_back(word);
        std::string out;
        EXPECT_EQ(run(argv, out), 0) << out;
        return path(name);
    }

    AudioFile* file(const std::string& name)
    {
        FRef<FNPath> where = FRef<FNPath>::adopt(new FNPath(name.c_str(), FNPath::kFile));
        files_.push_back(FRef<AudioFile>::adopt(new AudioFile(where.get())));
        return files_.back().get();
    }

    // Every engine channel silent except the one asked for: a mono one at unity on the left, a pair
    // its first channel left and its second right.
    void solo(int32_t channel, bool stereo = false)
    {
        for (int32_t c = 0; c < SM_getNumChannels(); ++c)
            SM_setParam(c, SM_PARAM_GAINS, c == channel ? 16384 : 0, stereo && c == channel + 1 ? 16384 : 0, 0);
    }

    // Writes the outputs and the timeline for the oracle and runs it.
    void check(const std::vector<std::vector<float>>& outputs, int32_t first, const std::vector<Placed>& timeline,
        const std::string& raw = {}, int32_t endLimit = -1)
    {
        std::ostringstream json;
        json << "{\"first\":" << first << ",\"endLimit\":" << endLimit << ",\"outputs\":[";
        for (size_t i = 0; i < outputs.size(); ++i) {
            const std::string name = path("out" + std::to_string(i) + ".f32");
            std::ofstream(name, std::ios::binary)
                .write(reinterpret_cast<const char*>(outputs[i].data()), std::streamsize(outputs[i].size() * 4));
            json << (i ? "," : "") << "\"" << name << "\"";
        }
        json << "],\"segments\":[";
        for (size_t i = 0; i < timeline.size(); ++i) {
            const Placed& p = timeline[i];
            json << (i ? "," : "") << "{" << (p.file.empty() ? "\"raw16\":\"" + raw : "\"file\":\"" + p.file)
                 << "\",\"start\":" << frames(p.start) << ",\"offset\":" << frames(p.offset)
                 << ",\"length\":" << frames(p.start + p.length) - frames(p.start) << ",\"gain\":" << p.gain << "}";
        }
        json << "]}";
        const std::string scenario = path("scenario.json");
        std::ofstream(scenario) << json.str();
        std::string out;
        EXPECT_EQ(run({"/usr/bin/python3", OXBEAM_SOURCE_TESTS "/zrtmixer/deck/checks/check_deck_render.py", scenario}, out), 0)
            << out;
    }

    std::vector<FRef<AudioFile>> files_;
};

} // namespace

TEST_F(DeckFeeder, monoSourcesOfEverySizePlayAtTheirPlacesWithSilenceBetween)
{
    const std::string s16 = make("s16.wav", {"-b", "16", "-c", "1"}, "synth 0.1 sine 440 vol 0.5");
    const std::string u8 = make("u8.wav", {"-b", "8", "-e", "unsigned-integer", "-c", "1"}, "synth 0.05 sine 300");
    const std::string s24 = make("s24.wav", {"-b", "24", "-c", "1"}, "synth 0.05 sine 600 vol 0.7");
    const std::string s32 = make("s32.wav", {"-b", "32", "-e", "signed-integer", "-c", "1"}, "synth 0.05 sine 800");
    const std::string f32 = make("f32.wav", {"-b", "32", "-e", "floating-point", "-c", "1"}, "synth 0.05 sine 900");

    // A memory block of 16-bit samples, as a recording's preview or a rendered clip would be.
    std::vector<int16_t> memory(2205);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = int16_t((int(i) * 7919) % 40000 - 20000);
    const std::string raw = path("memory.raw");
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(memory.data()), std::streamsize(memory.size() * 2));
    FRef<AudioMemoryStream> block = FRef<AudioMemoryStream>::adopt(new AudioMemoryStream);
    ASSERT_TRUE(block->setChannels(1));
    ASSERT_TRUE(block->setBitsPerSample(16));
    ASSERT_EQ(block->write(int64_t(memory.size()), memory.data()), int64_t(memory.size()));

    const std::vector<Placed> timeline = {
        {s16, 0.01, 0.05, 0.02, 1.0f},
        {u8, 0.07, 0.03, 0.0, 1.0f},
        {s24, 0.11, 0.04, 0.005, 0.5f},
        {s32, 0.16, 0.03, 0.0, 1.0f},
        {f32, 0.2, 0.03, 0.01, 1.0f},
        {"", 0.24, 0.05, 0.0, 1.0f},
    };
    ZRTChannel* channel = addChannel(1);
    SegmentSource* source = feed(channel);
    for (const Placed& p : timeline)
        source->add(p.file.empty() ? static_cast<AudioStream*>(block.get()) : file(p.file), p.start, p.length, p.offset, p.gain);
    deck_->pollEngine();
    ASSERT_EQ(channel->getEngineChannel(), 0);
    solo(0);

    const auto played = render(0, frames(0.32), 2);
    check({played[0]}, 0, timeline, raw);
    EXPECT_GE(static_cast<ZRTChannelInput*>(channel->getInput())->getFedUpTo(), frames(0.32)) << "the engine reads ahead";

    // A locate into the first segment plays it from there, its file offset advanced.
    deck_->locate(TTime(TTimeDomain::seconds(), 0.03));
    EXPECT_GE(source->countLocates(), 1);
    const int32_t from = frames(0.03);
    const auto located = render(from, frames(0.1), 2);
    check({located[0]}, from, timeline, raw);

    // The memory block waits for the engine after its stream is gone.
    source->clear();
    block = {};
    EXPECT_EQ(deck_->countReleasedBuffers(), 1);
}

TEST_F(DeckFeeder, theStopTimeCutsAndAChannelWithoutASourceOrThePreviewPairIsSilent)
{
    const std::string s16 = make("long.wav", {"-b", "16", "-c", "1"}, "synth 0.3 sine 440 vol 0.5");
    const std::vector<Placed> timeline = {{s16, 0.0, 0.3, 0.0, 1.0f}};
    ZRTChannel* fed = addChannel(1);
    ZRTChannel* empty = addChannel(1);
    feed(fed)->add(file(s16), 0.0, 0.3, 0.0, 1.0f);
    deck_->pollEngine();

    transport_.setStopTime(0.1, false);
    deck_->locate(TTime(TTimeDomain::seconds(), 0.0));
    EXPECT_EQ(deck_->getEndLimit(), frames(0.1));
    solo(0);
    const auto cut = render(0, frames(0.2), 2);
    check({cut[0]}, 0, timeline, {}, frames(0.1));

    transport_.setStopTime(-1.0, false);
    deck_->locate(TTime(TTimeDomain::seconds(), 0.0));
    EXPECT_LT(deck_->getEndLimit(), 0);
    for (int32_t channel : {empty->getEngineChannel(), deck_->getPreviewChannel()}) {
        solo(channel);
        const auto silent = render(0, frames(0.1), 2);
        for (float v : silent[0])
            ASSERT_EQ(v, 0.0f) << "engine channel " << channel;
    }
}

TEST_F(DeckFeeder, aStereoSourceOnAStereoChannelPlaysBothSides)
{
    const std::string s24 = make("stereo.wav", {"-b", "24", "-c", "2"}, "synth 0.1 sine 500 sine 700");
    const std::vector<Placed> timeline = {{s24, 0.02, 0.06, 0.01, 1.0f}};
    ZRTChannel* channel = addChannel(1, true);
    feed(channel)->add(file(s24), 0.02, 0.06, 0.01, 1.0f);
    deck_->pollEngine();
    solo(channel->getEngineChannel(), true);
    const auto played = render(0, frames(0.1), 2);
    check(played, 0, timeline);
}
