// The system link on the dummy device with its link output cabled back to its input: packets, MIDI
// events and time code come back as written, at every bit width; and the bit framing on its own.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"
#include "vurovo/linkframing.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "support/testlabels.h"

using vurovotest::EngineFixture;

namespace {

constexpr int kLinkPort = 6;
constexpr int kAudioInput = 0;

// The cable: what output n played in one block is input n in the next; input 0 holds steady audio.
std::array<std::array<float, 4096>, 8> cable{};

void cableIn(void*, float* const* inputs, int count, int frames)
{
    for (int p = 0; p < count; ++p)
        std::copy_n(cable[p].data(), frames, inputs[p]);
    std::fill_n(inputs[kAudioInput], frames, 0.25f);
}

// Samples of the link's output pair as played, for the test's thread.
std::atomic<float> linkSample{0}, pairSample{0};

void cableOut(void*, const float* const* outputs, int count, int frames)
{
    for (int p = 0; p < count; ++p)
        std::copy_n(outputs[p], frames, cable[p].data());
    linkSample.store(outputs[kLinkPort][frames / 2]);
    pairSample.store(outputs[kLinkPort + 1][frames / 2]);
}

std::mutex receivedLock;
std::vector<std::vector<uint8_t>> packets;
struct Event {
    double position;
    std::array<uint8_t, 4> bytes;
    int running;
};
std::vector<Event> events;

void onPacket(const void* packet, void* user)
{
    EXPECT_EQ(user, &packets);
    const auto* p = static_cast<const uint8_t*>(packet);
    uint32_t length = 0;
    std::memcpy(&length, p + 8, 4);
    std::lock_guard lock(receivedLock);
    packets.emplace_back(p, p + 32 + length);
}

void onEvent(double position, const uint8_t* bytes, uint8_t running, void*)
{
    std::lock_guard lock(receivedLock);
    events.push_back({position, {bytes[0], bytes[1], bytes[2], bytes[3]}, running});
}

bool waitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SystemLink : public EngineFixture {
protected:
    void SetUp() override
    {
        for (auto& port : cable)
            port.fill(0);
        {
            std::lock_guard lock(receivedLock);
            packets.clear();
            events.clear();
        }
        vurovo::DummyDriver::setInputSource(&cableIn, nullptr);
        vurovo::DummyDriver::setOutputSink(&cableOut, nullptr);
        EngineFixture::SetUp();
        ASSERT_EQ(SM_ZrtLinkSetReceiverCallback(&onPacket, &packets), 1);
        ASSERT_EQ(SM_ZrtLinkSetEventCallback(&onEvent, nullptr), 1);
        ASSERT_EQ(SM_ZrtLinkSetInput(kLinkPort), 1);
        ASSERT_EQ(SM_ZrtLinkSetOutput(kLinkPort), 1);
    }
    void TearDown() override
    {
        SM_ZrtLinkSetActive(0);
        SM_ZrtLinkSetOnline(0);
        SM_ZrtLinkSetBitwidth(1);
        SM_ZrtLinkSetTimeOffset(0);
        SM_ZrtLinkSetReceiverCallback(nullptr, nullptr);
        SM_ZrtLinkSetEventCallback(nullptr, nullptr);
        EngineFixture::TearDown();
        vurovo::DummyDriver::setOutputSink(nullptr, nullptr);
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
    }
    static size_t packetCount()
    {
        std::lock_guard lock(receivedLock);
        return packets.size();
    }
};

OXBEAM_TEST_LABEL(threaded, "SystemLink.*");
TEST_F(SystemLink, packetsComeBackAsWrittenAtEveryBitWidthAndAudioKeepsItsUpperBits)
{
    // Audio on the link's output pair: the steady input 0 monitored through channel 0 to outputs 6, 7.
    ASSERT_EQ(SM_setChannelInput(0, kAudioInput), 1);
    ASSERT_EQ(SM_monitor(1, 0), 1);
    ASSERT_EQ(SM_setChannelBus(0, kLinkPort), 1);
    for (int width : {1, 7, 24}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(SM_ZrtLinkSetBitwidth(width), 1);
        ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
        {
            std::lock_guard lock(receivedLock);
            packets.clear();
        }
        std::vector<uint8_t> info(80), order(260);
        for (size_t i = 0; i < info.size(); ++i)
            info[i] = uint8_t(i * 7 + width);
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = uint8_t(0x7E ^ i); // flag bytes inside the payload are data
        ASSERT_EQ(SM_ZrtLinkWritePacket(nullptr, 0, 256, 0x12345607, -1), 1);
        ASSERT_EQ(SM_ZrtLinkWritePacket(info.data(), 80, 257, -5, -1), 1);
        ASSERT_EQ(SM_ZrtLinkWritePacket(order.data(), 260, 258, 77, -1), 1);
        ASSERT_TRUE(waitFor([] { return packetCount() >= 3; }));
        std::lock_guard lock(receivedLock);
        ASSERT_EQ(packets.size(), 3u);
        const struct {
            int type, origin;
            const std::vector<uint8_t>* payload;
        } expected[] = {{256, 0x12345607, nullptr}, {257, -5, &info}, {258, 77, &order}};
        for (int k = 0; k < 3; ++k) {
            const auto& p = packets[k];
            int32_t word, length, origin, type;
            std::memcpy(&word, p.data(), 4);
            std::memcpy(&length, p.data() + 8, 4);
            std::memcpy(&origin, p.data() + 20, 4);
            std::memcpy(&type, p.data() + 24, 4);
            EXPECT_NE(word, 0);
            EXPECT_EQ(type, expected[k].type);
            EXPECT_EQ(origin, expected[k].origin);
            const size_t size = expected[k].payload ? expected[k].payload->size() : 0;
            ASSERT_EQ(length, int32_t(size));
            if (size) {
                EXPECT_EQ(std::vector<uint8_t>(p.begin() + 32, p.end()), *expected[k].payload);
            }
        }
        // One bit wide, the port still plays the audio, off by the lowest bit at most.
        if (width == 1) {
            EXPECT_NEAR(linkSample.load(), 0.25f, 1.5f / 8388608);
        }
        EXPECT_FLOAT_EQ(pairSample.load(), 0.25f); // the pair's other port is untouched
        SM_ZrtLinkSetActive(0);
    }
}

TEST_F(SystemLink, midiEventsArriveWithTheirPositionInThisEnginesSamples)
{
    ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
    const uint8_t noteOn[4] = {0x91, 60, 100, 3};
    const uint8_t noteOff[4] = {0x81, 60, 64, 3};
    // Written at 22050 Hz: position 44100 is two seconds, 88200 samples here at 44100 Hz.
    ASSERT_EQ(SM_ZrtLinkWriteEvent(44100.0, 22050.0, noteOn, 1), 1);
    ASSERT_EQ(SM_ZrtLinkWriteEvent(-1.0, 44100.0, noteOff, 0), 1);
    ASSERT_TRUE(waitFor([] {
        std::lock_guard lock(receivedLock);
        return events.size() >= 2;
    }));
    std::lock_guard lock(receivedLock);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].position, 88200.0);
    EXPECT_EQ(events[0].bytes, (std::array<uint8_t, 4>{0x91, 60, 100, 3}));
    EXPECT_EQ(events[0].running, 1);
    EXPECT_EQ(events[1].position, -1.0);
    EXPECT_EQ(events[1].bytes, (std::array<uint8_t, 4>{0x81, 60, 64, 3}));
    EXPECT_EQ(events[1].running, 0);
}

TEST_F(SystemLink, onlineTheTransportTravelsAsTimeCodeWithItsOffset)
{
    ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
    ASSERT_EQ(SM_ZrtLinkSetTimeOffset(1000), 1);
    ASSERT_EQ(SM_ZrtLinkSetOnline(1), 1);
    const auto flagSeen = [](int flag) {
        return waitFor([flag] { return (SM_error(nullptr) & flag) != 0; });
    };
    ASSERT_EQ(SM_posit(5000), 1);
    ASSERT_TRUE(flagSeen(SM_FLAG_LOCATE_TIMECODE));
    // The flag can already stand from the time code of position 0 going online; the located
    // position follows within a few blocks.
    EXPECT_TRUE(waitFor([] { return SM_getZORBTimeCode() == 6000; })) << SM_getZORBTimeCode();
    ASSERT_EQ(SM_startNow(), 1);
    ASSERT_TRUE(flagSeen(SM_FLAG_START));
    ASSERT_EQ(SM_stop(), 1);
    ASSERT_TRUE(flagSeen(SM_FLAG_STOP));
    EXPECT_GT(SM_getZORBTimeCode(), 6000);

    // Offline the time code still flows, but the transport flags stay down.
    ASSERT_EQ(SM_ZrtLinkSetOnline(0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SM_error(nullptr);
    ASSERT_EQ(SM_posit(20000), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(SM_error(nullptr) & (SM_FLAG_START | SM_FLAG_STOP | SM_FLAG_LOCATE_TIMECODE), 0);
}

TEST_F(SystemLink, removingTheReceiverWaitsForADeliveryInProgress)
{
    static std::atomic<int> inside{0}, finished{0};
    inside = finished = 0;
    ASSERT_EQ(SM_ZrtLinkSetReceiverCallback([](const void*, void*) {
        inside.store(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished.store(1);
    }, nullptr), 1);
    ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
    ASSERT_EQ(SM_ZrtLinkWritePacket(nullptr, 0, 281, 1, -1), 1);
    ASSERT_TRUE(waitFor([] { return inside.load() == 1; }));
    // The program frees what the callback uses right after this: the call must be over.
    ASSERT_EQ(SM_ZrtLinkSetReceiverCallback(nullptr, nullptr), 1);
    EXPECT_EQ(finished.load(), 1);
}

TEST_F(SystemLink, badSettingsAndWritesAreRefused)
{
    const uint8_t bytes[4] = {0x90, 1, 2, 0};
    EXPECT_EQ(SM_ZrtLinkWritePacket(nullptr, 0, 256, 1, -1), 0); // the link is off
    EXPECT_EQ(SM_ZrtLinkWriteEvent(0, 44100, bytes, 0), 0);
    ASSERT_EQ(SM_ZrtLinkSetActive(1), 1);
    std::vector<uint8_t> big(vurovo::kMaxLinkPayload + 1);
    EXPECT_EQ(SM_ZrtLinkWritePacket(big.data(), int32_t(big.size()), 257, 1, -1), 0);
    EXPECT_EQ(SM_ZrtLinkWritePacket(nullptr, 10, 257, 1, -1), 0);
    EXPECT_EQ(SM_ZrtLinkWritePacket(big.data(), -1, 257, 1, -1), 0);
    EXPECT_EQ(SM_ZrtLinkWriteEvent(0, 0, bytes, 0), 0);
    EXPECT_EQ(SM_ZrtLinkWriteEvent(0, 44100, nullptr, 0), 0);
    for (int bits : {0, 25, -1})
        EXPECT_EQ(SM_ZrtLinkSetBitwidth(bits), 0) << bits;
    EXPECT_EQ(SM_ZrtLinkSetInput(8), 0); // the dummy device has 8 ports
    EXPECT_EQ(SM_ZrtLinkSetOutput(-1), 0);
    const int id = SM_ZrtLinkGetUniqueID();
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 255);
    EXPECT_EQ(SM_ZrtLinkGetUniqueID(), id);
}

// The framing alone: a frame found after noise, and refused with any one bit flipped.
TEST(LinkFraming, framesSurviveNoiseBeforeThemAndAFlippedBitIsRefused)
{
    std::mt19937 random(7);
    std::vector<uint8_t> frame(300);
    for (auto& b : frame)
        b = uint8_t(random());
    frame[10] = frame[11] = 0xFF; // long runs of ones need stuffing
    const auto send = [&](int flip) {
        vurovo::LinkEncoder encoder;
        vurovo::LinkDecoder decoder;
        for (int i = 0; i < 500; ++i)
            decoder.push(int(random() & 1)); // noise: nothing whole comes of it (in all likelihood)
        encoder.load(frame.data(), int(frame.size()));
        std::vector<uint8_t> got;
        for (int i = 0, n = 0; i < 4000 * 8; ++i) {
            int bit = encoder.nextBit();
            if (n++ == flip)
                bit ^= 1;
            if (int size = decoder.push(bit))
                got.assign(decoder.frame(), decoder.frame() + size);
        }
        return got;
    };
    EXPECT_EQ(send(-1), frame);
    for (int flip : {8, 9, 100, 1000, 2400})
        EXPECT_TRUE(send(flip).empty()) << "bit " << flip;
}

} // namespace
