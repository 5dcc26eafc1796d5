// The deck's playback tests' fixture.
#include "deckplayfixture.h"

#include <fstream>
#include <sstream>

#include "frame/storage/fnpath.h"
#include "support/missingtool.h"

namespace decktest {

void DeckPlayFixture::SetUp()
{
    DeckFixture::SetUp();
    std::string out;
    if (run({"sox", "--version"}, out) != 0)
        SKIP_FOR_MISSING_TOOL() << "sox is not installed: the sources cannot be made";
    ASSERT_TRUE(deck_->openPorts());
}

std::string DeckPlayFixture::make(const std::string& name, const std::vector<std::string>& format, const std::string& synth)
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

AudioFile* DeckPlayFixture::file(const std::string& name)
{
    FRef<FNPath> where = FRef<FNPath>::adopt(new FNPath(name.c_str(), FNPath::kFile));
    files_.push_back(FRef<AudioFile>::adopt(new AudioFile(where.get())));
    return files_.back().get();
}

void DeckPlayFixture::solo(int32_t channel, bool stereo)
{
    for (int32_t c = 0; c < SM_getNumChannels(); ++c)
        SM_setParam(c, SM_PARAM_GAINS, c == channel ? 16384 : 0, stereo && c == channel + 1 ? 16384 : 0, 0);
}

void DeckPlayFixture::checkRendered(const std::vector<std::vector<float>>& outputs, int32_t first,
    const std::vector<Placed>& timeline, const std::string& raw, int32_t endLimit)
{
    std::ostringstream head;
    head << "\"first\":" << first << ",\"endLimit\":" << endLimit << ",\"outputs\":[";
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::string name = path("out" + std::to_string(i) + ".f32");
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(outputs[i].data()), std::streamsize(outputs[i].size() * 4));
        head << (i ? "," : "") << "\"" << name << "\"";
    }
    head << "]";
    runOracle(head.str(), timeline, raw);
}

void DeckPlayFixture::checkRecorded(const std::string& recorded, const std::vector<Placed>& timeline, double tolerance)
{
    std::ostringstream head;
    head << "\"recorded\":\"" << recorded << "\",\"tolerance\":" << tolerance;
    runOracle(head.str(), timeline, {});
}

void DeckPlayFixture::runOracle(const std::string& head, const std::vector<Placed>& timeline, const std::string& raw)
{
    std::ostringstream json;
    json << "{" << head << ",\"segments\":[";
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

} // namespace decktest
