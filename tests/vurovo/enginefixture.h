// The engine tests' fixture: an engine opened on the dummy driver, a table-driven feeder, offline
// renders captured at the outputs, sample files and the Python reference checks.
#pragma once

#include "vurovo/vurovo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vurovotest {

// One file range (or silence, with an empty path) that the feeder hands out for a channel.
struct FeedEntry {
    int channel = 0;
    int start = 0;
    int length = 0;
    std::string path;
    int fileOffset = 0;
    int dataOffset = 0;
    int sampleCode = 2;
    int bits = 16;
    int formatClass = 1;
    int swapped = 0;
    int channels = 1;
    float gain = 1;
    const void* memory = nullptr; // a memory block to play instead of a file
};

// Runs a program (found on PATH) with arguments, no shell; its exit code, output in `out`.
int runProgram(const std::vector<std::string>& argv, std::string& out);

class EngineFixture : public ::testing::Test {
protected:
    static constexpr int kChannels = 8;

    void SetUp() override;
    void TearDown() override;

    // Renders [first, first + frames) offline; one vector per hardware output port 0..ports-1.
    std::vector<std::vector<float>> render(int first, int frames, int ports = 4);

    // A file in the test's folder.
    std::string path(const std::string& name) const;
    static void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes);
    static void writeFloats(const std::string& file, const std::vector<float>& samples);
    // 16-bit little-endian samples of `values` (in units of 1/32768).
    static std::vector<uint8_t> pcm16(const std::vector<int>& values);

    // Segments the installed feeder serves; the disk thread reads them while a test changes them.
    static void addFeed(const FeedEntry& entry);
    static void clearFeed();
    static int tableFeeder(int32_t from, int32_t to, int32_t channel);
    // Plays a float file on a channel from position 0.
    void playFloats(int channel, const std::vector<float>& samples, const std::string& name);

    // Runs a reference script of tests/vurovo/checks with arguments; its exit code, output in `out`.
    static int runCheck(const std::string& script, const std::vector<std::string>& args, std::string& out);

    std::string dir_;
};

} // namespace vurovotest
