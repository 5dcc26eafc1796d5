// MIDI events against an independent MIDI library (python3-mido): random messages of every kind that
// it builds become our events and come back as the bytes it gives for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/pmidievent.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "support/missingtool.h"

namespace {

const std::map<std::string, uint8_t> kStatuses = {
    {"note_off", 0x80},       {"note_on", 0x90},        {"polytouch", 0xA0}, {"control_change", 0xB0},
    {"program_change", 0xC0}, {"aftertouch", 0xD0},     {"pitchwheel", 0xE0},
};

std::string runOracle(const char* arguments)
{
    const std::string command = "/usr/bin/python3 " OXBEAM_SOURCE_TESTS "/midi/midomessages.py " + std::string(arguments);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// The port message for a line's fields, as a device would deliver it.
FRef<PEvent> portMessage(const std::string& kind, int channel, const std::vector<int>& fields)
{
    if (kind == "sysex") {
        std::vector<uint8_t> bytes{0xF0};
        bytes.insert(bytes.end(), fields.begin(), fields.end());
        bytes.push_back(0xF7);
        return FRef<PEvent>::adopt(new PSysexEvent(bytes.data(), int32_t(bytes.size())));
    }
    int first = fields[0], second = fields[1];
    if (kind == "pitchwheel") {
        second = first >> 7;
        first &= 0x7F;
    }
    return FRef<PEvent>::adopt(new PMidiEvent(uint8_t(kStatuses.at(kind) | channel), uint8_t(first), uint8_t(second)));
}

} // namespace

TEST(MMidiEventAgainstMido, RandomMessagesOfEveryKindComeBackAsMidoBytes)
{
    if (system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0)
        SKIP_FOR_MISSING_TOOL() << "python3-mido is needed";
    std::istringstream lines(runOracle("700 77"));
    std::string line;
    int checked = 0;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(" : ");
        ASSERT_NE(colon, std::string::npos) << line;
        std::istringstream head(line.substr(0, colon));
        std::istringstream tail(line.substr(colon + 3));
        std::string kind;
        int channel = 0;
        head >> kind >> channel;
        std::vector<int> fields;
        for (std::string word; head >> word;)
            if (word != "-")
                fields.push_back(std::stoi(word));
        std::vector<int> expected;
        for (std::string hex; tail >> hex;)
            expected.push_back(std::stoi(hex, nullptr, 16));

        FRef<PEvent> in = portMessage(kind, channel, fields);
        FRef<MMidiEvent> event = FRef<MMidiEvent>::adopt(MMidiEvent::createFromPortEvent(in.get()));
        ASSERT_TRUE(event) << line;
        if (kind == "pitchwheel") {
            EXPECT_EQ(event->getValue(), fields[0]) << line;
        }
        FRef<PEvent> out = FRef<PEvent>::adopt(MMidiEvent::createPortEvent(event.get()));
        ASSERT_TRUE(out) << line;
        std::vector<uint8_t> bytes(size_t(expected.size()) + 8);
        const int32_t count = pmidi::wireBytes(out.get(), bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + count), expected) << line;
        ++checked;
    }
    EXPECT_GE(checked, 700);
}
