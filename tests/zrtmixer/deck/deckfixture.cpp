// The deck tests' fixture.
#include "deckfixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/offlinerender.h"

namespace decktest {

void SegmentSource::add(AudioStream* stream, double start, double length, double offset, float gain)
{
    FRef<PAudioSegment> segment = FRef<PAudioSegment>::adopt(new PAudioSegment(stream));
    segment->setTime(start);
    segment->setLength(length);
    segment->setOffset(offset);
    segment->setGain(gain);
    std::lock_guard hold(lock_);
    segments_.push_back(segment);
}

PEvent* SegmentSource::getNextEvent(double until)
{
    std::lock_guard hold(lock_);
    if (next_ >= segments_.size() || segments_[next_]->getTime() >= until)
        return nullptr;
    PAudioSegment* segment = segments_[next_++].get();
    segment->retain();
    return segment;
}

bool SegmentSource::locate(double position)
{
    std::lock_guard hold(lock_);
    ++locates_;
    next_ = 0;
    while (next_ < segments_.size() && segments_[next_]->getEnd() <= position)
        ++next_;
    return true;
}

void SegmentSource::clear()
{
    std::lock_guard hold(lock_);
    segments_.clear();
    next_ = 0;
}

int32_t SegmentSource::countLocates()
{
    std::lock_guard hold(lock_);
    return locates_;
}

void DeckFixture::SetUp()
{
    const char* home = std::getenv("OXBEAM_HOME");
    dir_ = (std::filesystem::path(home ? home : "/tmp") / ::testing::UnitTest::GetInstance()->current_test_info()->name())
               .string();
    std::filesystem::create_directories(dir_);
    FDefaultPool::setGlobal(&pool_);
    // The transport carries out its commands on its clock's thread, as in the program.
    ASSERT_TRUE(transport_.startClock());
    previousWindows_ = PStudio::getWindows();
    PStudio::setWindows(&alerts_);
    ASSERT_EQ(SM_setZORBDriver("Dummy", 0), 1);
    mixer_ = FRef<ZRTMixerDevice>::adopt(new ZRTMixerDevice);
    deck_ = FRef<ZRTDeck>::adopt(new ZRTDeck);
}

void DeckFixture::TearDown()
{
    if (ZRTDeck::isEngineOpen())
        (void)deck_->closePorts();
    for (FRef<SegmentSource>& source : sources_)
        (void)source->disconnectAll();
    sources_.clear();
    // The tracks give their channels back, with their references.
    for (FRef<ZRTChannel>& channel : channels_)
        if (channel)
            (void)deck_->releaseTrackChannel(channel.release());
    channels_.clear();
    deck_ = {};
    mixer_ = {};
    transport_.stopClock();
    PStudio::setWindows(previousWindows_);
    FDefaultPool::setGlobal(nullptr);
    (void)SM_setZORBDriver("Dummy", 0);
}

ZRTChannel* DeckFixture::addChannel(int32_t kind, bool stereo)
{
    PChannel* made = deck_->createTrackChannel(kind << 24, int32_t(channels_.size()));
    auto* channel = made ? static_cast<ZRTChannel*>(made) : nullptr;
    if (channel && stereo)
        channel->setFlags(ZRTChannel::kStereo);
    channels_.push_back(FRef<ZRTChannel>::adopt(channel));
    return channel;
}

SegmentSource* DeckFixture::feed(ZRTChannel* channel)
{
    sources_.push_back(FRef<SegmentSource>::adopt(new SegmentSource));
    EXPECT_TRUE(channel->getInput()->connect(sources_.back().get()));
    return sources_.back().get();
}

std::vector<std::vector<float>> DeckFixture::render(int32_t first, int32_t frames, int32_t ports)
{
    return testsupport::renderOffline(first, frames, ports);
}

std::string DeckFixture::path(const std::string& name) const { return dir_ + "/" + name; }

int DeckFixture::run(const std::vector<std::string>& argv, std::string& out)
{
    const std::string output = std::filesystem::temp_directory_path() / ("deck-run-" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) {
        (void)!std::freopen(output.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    out.clear();
    if (FILE* in = std::fopen(output.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            out.append(buffer, n);
        std::fclose(in);
    }
    std::remove(output.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace decktest
