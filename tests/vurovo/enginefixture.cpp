// The engine tests' fixture.
#include "enginefixture.h"

#include "support/offlinerender.h"
#include "vurovo/engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace vurovotest {

void EngineFixture::SetUp()
{
    const char* home = std::getenv("OXBEAM_HOME");
    dir_ = (std::filesystem::path(home ? home : "/tmp") /
            ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    std::filesystem::create_directories(dir_);
    clearFeed();
    ASSERT_EQ(SM_setZORBDriver("Dummy", 0), 1);
    SM_OpenRecord record{};
    record.channels = kChannels;
    ASSERT_EQ(SM_open(&record), 1);
    SM_install_feeder(&EngineFixture::tableFeeder);
}

void EngineFixture::TearDown()
{
    SM_install_feeder(nullptr);
    SM_setExternalProcess(nullptr);
    SM_setParamFeeder(nullptr);
    SM_setRecordCallback(nullptr);
    vurovo::Engine::get().outputTap.store(nullptr);
    SM_close();
    clearFeed();
}

std::vector<std::vector<float>> EngineFixture::render(int first, int frames, int ports)
{
    return testsupport::renderOffline(first, frames, ports);
}

std::string EngineFixture::path(const std::string& name) const { return dir_ + "/" + name; }

void EngineFixture::writeBytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void EngineFixture::writeFloats(const std::string& file, const std::vector<float>& samples)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
}

std::vector<uint8_t> EngineFixture::pcm16(const std::vector<int>& values)
{
    std::vector<uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t((v >> 8) & 0xFF));
    }
    return bytes;
}

namespace {
std::mutex feedLock;
std::vector<FeedEntry> feedEntries;
}

void EngineFixture::addFeed(const FeedEntry& entry)
{
    std::lock_guard lock(feedLock);
    feedEntries.push_back(entry);
}

void EngineFixture::clearFeed()
{
    std::lock_guard lock(feedLock);
    feedEntries.clear();
}

int EngineFixture::tableFeeder(int32_t from, int32_t to, int32_t channel)
{
    std::lock_guard lock(feedLock);
    for (const FeedEntry& e : feedEntries) {
        if (e.channel != channel || e.start >= to || e.start + e.length <= from)
            continue;
        SM_Segment s{};
        s.sampleRate = 44100;
        s.path = e.path.empty() ? nullptr : e.path.c_str();
        s.channel = channel;
        s.start = e.start;
        s.fileOffset = e.fileOffset;
        s.length = e.length;
        s.dataReference = e.dataOffset;
        s.bitsPerSample = e.bits;
        s.sampleCode = static_cast<int16_t>(e.path.empty() && !e.memory ? 0 : e.sampleCode);
        s.memoryId = reinterpret_cast<intptr_t>(e.memory);
        s.swapped = static_cast<int16_t>(e.swapped);
        s.gain = s.gain2 = e.gain;
        s.formatClass = static_cast<int16_t>(e.formatClass);
        s.channels = e.channels;
        SM_append_segment(&s);
    }
    return 1;
}

void EngineFixture::playFloats(int channel, const std::vector<float>& samples, const std::string& name)
{
    writeFloats(path(name), samples);
    FeedEntry e;
    e.channel = channel;
    e.length = static_cast<int>(samples.size());
    e.path = path(name);
    e.sampleCode = 7;
    e.bits = 32;
    e.formatClass = 2;
    addFeed(e);
}

int EngineFixture::runCheck(const std::string& script, const std::vector<std::string>& args, std::string& out)
{
    const std::string program = std::string(VUROVO_CHECKS) + "/" + script;
    // The system interpreter, where the Debian numpy and scipy packages are; not one a user put first.
    const std::string python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> argv = {python, program};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, out);
}

int runProgram(const std::vector<std::string>& arguments, std::string& out)
{
    std::vector<std::string> argv = arguments;
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::execvp(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    out.clear();
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vurovotest
