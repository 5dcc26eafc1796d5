// Line segment batches: joining segments that continue each other, drawing full batches at once and
// what is left when the batch goes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "drawtestsupport.h"
#include "frame/gui/core/ulinebatch.h"

namespace {
// An off-screen device that writes down each batch drawn and the pen it was drawn with.
class RecordingDevice : public UOffscreen {
public:
    explicit RecordingDevice(UBitmap* bitmap) : UOffscreen(bitmap) {}
    void drawLines(int32_t* coords, int count) override
    {
        batches.emplace_back(coords, coords + count);
        pens.push_back(getPen().color);
        UOffscreen::drawLines(coords, count);
    }
    std::vector<std::vector<int32_t>> batches;
    std::vector<UColor> pens;
};

struct Recorder {
    Recorder() : bitmap(new UBitmap(UPoint(64, 64))), device(new RecordingDevice(bitmap)) {}
    ~Recorder()
    {
        device->release();
        bitmap->release();
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    UBitmap* bitmap;
    RecordingDevice* device;
};

using Segments = std::vector<std::array<int32_t, 4>>;
} // namespace

TEST(LineBatch, SegmentsOnOneLineJoin)
{
    const struct {
        Segments added;
        std::vector<int32_t> stored;
    } cases[] = {
        {{{5, 10, 5, 20}, {5, 15, 5, 30}}, {5, 10, 5, 30}},
        {{{30, 4, 10, 4}}, {10, 4, 30, 4}},
        {{{5, 20, 5, 10}}, {5, 10, 5, 20}},
        {{{5, 10, 5, 20}, {5, 20, 5, 25}}, {5, 10, 5, 25}},             // meeting at an end point
        {{{5, 10, 5, 20}, {5, 21, 5, 25}}, {5, 10, 5, 20, 5, 21, 5, 25}}, // one pixel apart
        {{{0, 3, 10, 3}, {8, 3, 4, 3}}, {0, 3, 10, 3}},                 // inside the last one
        {{{0, 3, 10, 3}, {12, 3, 20, 3}}, {0, 3, 10, 3, 12, 3, 20, 3}},
        // A vertical segment touching a horizontal one stays a segment of its own.
        {{{5, 10, 40, 10}, {5, 10, 5, 30}}, {5, 10, 40, 10, 5, 10, 5, 30}},
    };
    for (const auto& c : cases) {
        ULineBatch batch;
        for (const auto& s : c.added)
            batch.addLine(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(std::vector<int32_t>(batch.getCoordinates(), batch.getCoordinates() + batch.getCount()), c.stored);
    }
}

TEST(LineBatch, AFullBatchIsDrawnAtOnceAndTheRestWhenItGoes)
{
    Recorder recorder;
    recorder.device->setPen(UPen(UColor(255, 0, 0)));
    {
        ULineBatch batch(recorder.device);
        for (int32_t i = 0; i < 511; ++i)
            batch.addLine(i % 60, i, i % 60 + 2, i);
        EXPECT_TRUE(recorder.device->batches.empty());
        batch.addLine(0, 600, 1, 600); // the 512th
        ASSERT_EQ(recorder.device->batches.size(), 1u);
        EXPECT_EQ(recorder.device->batches[0].size(), 2048u);
        EXPECT_EQ(batch.getCount(), 0);
        batch.addLine(0, 700, 1, 700); // the 513th starts a new batch
        EXPECT_EQ(batch.getCount(), 4);
        // A pen set now draws what is already collected.
        batch.setPen(UPen(UColor(0, 0, 255)));
        recorder.device->setPen(UPen(UColor(0, 255, 0)));
    }
    ASSERT_EQ(recorder.device->batches.size(), 2u);
    EXPECT_EQ(recorder.device->batches[1], (std::vector<int32_t>{0, 700, 1, 700}));
    EXPECT_TRUE(recorder.device->pens[0].isEqual(UColor(255, 0, 0)));
    EXPECT_TRUE(recorder.device->pens[1].isEqual(UColor(0, 0, 255)));

    // An empty batch draws nothing.
    { ULineBatch empty(recorder.device); }
    EXPECT_EQ(recorder.device->batches.size(), 2u);
}
