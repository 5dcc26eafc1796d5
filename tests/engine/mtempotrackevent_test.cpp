// The tempo track: rehearsal tempo, vertical values, derived times, the shared count and interface,
// both stored forms with their failures, and conversions beside a writer on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackaccessor.h"
#include "engine/mtempotracknode.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/base/fdependencies.h"
#include "tempotestmaps.h"
#include "testevents.h"
#include "transport/ttimedomain.h"
#include "frame/base/fref.h"
#include "support/testlabels.h"

namespace {

std::vector<MTempoPoint> pointsOf(MTempoTrackEvent& track)
{
    std::vector<MTempoPoint> points;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track.getTempoNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        points.push_back(static_cast<MTempoEvent*>(event)->getPoint());
    return points;
}

void expectSameMap(MTempoTrackEvent& a, MTempoTrackEvent& b)
{
    const std::vector<MTempoPoint> pa = pointsOf(a), pb = pointsOf(b);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position) << i;
        EXPECT_EQ(pa[i].secondsPerBeat, pb[i].secondsPerBeat) << i;
        EXPECT_EQ(pa[i].time, pb[i].time) << i;
        EXPECT_EQ(pa[i].function, pb[i].function) << i;
    }
    EXPECT_EQ(a.getRehearsalTempo(), b.getRehearsalTempo());
    EXPECT_EQ(a.isRehearsalMode(), b.isRehearsalMode());
}

const std::vector<TempoPointSpec> kSong = {{0, 96, 0}, {1920, 140, 1}, {4800, 72.5f, 0}, {9600, 150, 3}};

TEST(MTempoTrackEvent, NewTrackHasOneLockedEventAndDerivesTimesOnEveryWrite)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(120.0f));
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    EXPECT_FALSE(tempo.hasTempoChanges());
    EXPECT_FALSE(track->canDuplicate());
    auto* first = static_cast<MTempoEvent*>(track->getTempoNode()->getEventAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFlags() & (MEvent::kOthersFixed | MEvent::kPositionLocked),
              MEvent::kOthersFixed | MEvent::kPositionLocked);

    auto* second = new MTempoEvent(960, 60.0f, 0);
    {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getTempoNode()->createAccessor(MAccessor::kWrite));
        EXPECT_TRUE(writer->insert(second));
        EXPECT_FALSE(writer->insert(second)); // already in the map
        FRef<MTempoEvent> stray = FRef<MTempoEvent>::adopt(new MTempoEvent);
        EXPECT_FALSE(track->getTempoNode()->insertEvent(stray.get())); // not through the node
    }
    EXPECT_DOUBLE_EQ(second->getTime(), 1.0);
    EXPECT_TRUE(tempo.hasTempoChanges());
    EXPECT_FALSE(tempo.hasPendingChanges()); // announced and done with (no dependents)
    EXPECT_DOUBLE_EQ(tempo.musicalToSeconds(1440), 2.0); // a beat at 60

    // A tempo changed in place is seen once the writing access ends.
    {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getTempoNode()->createAccessor(MAccessor::kWriteUnlocked));
        static_cast<MTempoEvent*>(writer->getAt(0))->setTempo(60.0f);
    }
    EXPECT_DOUBLE_EQ(second->getTime(), 2.0);
    EXPECT_DOUBLE_EQ(tempo.musicalToSeconds(960), 2.0);
}

TEST(MTempoTrackEvent, SeeksBySeconds)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 120, 0}, {960, 60, 0}, {960, 90, 0}, {1920, 120, 0}}));
    MTempoTrackAccessor accessor(track->getTempoNode(), MAccessor::kRead);
    struct Case {
        double at;
        int32_t index;
    };
    // By seconds (the times are 0, 1, 1 and 1 + 4 / 3): the last event at or before the time.
    const Case bySeconds[] = {{-1, 0}, {0, 0}, {0.99, 0}, {1.0, 2}, {2.3, 2}, {2.34, 3}, {100, 3}};
    for (const Case& c : bySeconds) {
        EXPECT_TRUE(track->seekSeconds(c.at, accessor));
        EXPECT_EQ(accessor.getIndex(), c.index) << c.at;
    }
}

TEST(MTempoTrackEvent, RehearsalTempoReplacesTheMapUntilSwitchedOff)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack({{0, 60, 0}, {960, 180, 1}}));
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    const double before = tempo.musicalToSeconds(2000);
    MTempoTrackNode* node = track->getTempoNode();

    ChangeCounter counter(node);
    tempo.setRehearsalTempo(120.0f); // the value it has: nothing happens
    EXPECT_EQ(node->getFlags() & MDataNode::kRehearsalChanged, 0u);
    FDependencies::flushDeferred(node);
    EXPECT_EQ(counter.count, 0);
    tempo.setRehearsalTempo(100.0f);
    EXPECT_NE(node->getFlags() & MDataNode::kRehearsalChanged, 0u);
    FDependencies::flushDeferred(node);
    EXPECT_EQ(counter.count, 1);
    tempo.setRehearsalMode(true);
    for (double t : {0.0, 480.0, 960.0, 1500.0})
        EXPECT_NEAR(tempo.musicalToSeconds(t + 480) - tempo.musicalToSeconds(t), 0.6, 1e-6) << t;
    EXPECT_NEAR(tempo.secondsToMusical(0.6), 480, 1e-4);
    EXPECT_NEAR(tempo.secondsToMusical(-0.6), -480, 1e-4);
    for (double s : {0.0, 1.0, 100.0})
        EXPECT_FLOAT_EQ(tempo.getTempoAtSeconds(s), 100.0f);
    EXPECT_FLOAT_EQ(tempo.getTempo(960), 100.0f);
    EXPECT_FLOAT_EQ(track->getTempo(960), 180.0f); // the map itself is untouched

    tempo.setRehearsalTempo(0.0f); // clamped, never a division by zero
    EXPECT_TRUE(std::isfinite(tempo.musicalToSeconds(480)));
    tempo.setRehearsalMode(false);
    EXPECT_DOUBLE_EQ(tempo.musicalToSeconds(2000), before);
}

TEST(MTempoTrackEvent, VerticalValues)
{
    struct Case {
        int32_t written;
        float bpm;
        int32_t read;
    };
    const Case cases[] = {{12000, 120.0f, 12000}, {50, 1.0f, 100}, {12345, 123.45f, 12345}, {-7, 1.0f, 100}};
    for (const Case& c : cases) {
        MTempoEvent event;
        event.setVerticalValue(c.written);
        EXPECT_NEAR(event.getTempo(), c.bpm, 1e-3) << c.written;
        EXPECT_EQ(event.getVerticalValue(), c.read) << c.written;
    }
}

TEST(MTempoTrackEvent, InterfaceSharesTheTrackCount)
{
    auto* track = new MTempoTrackEvent(120.0f);
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    void* out = &out;
    EXPECT_EQ(tempo.queryInterface(MTempoTrackEvent::kTempoTrackId, &out), 0);
    EXPECT_EQ(out, &tempo);
    EXPECT_EQ(tempo.queryInterface(MTempoTrackEvent::kUnknownId, &out), 0);
    EXPECT_EQ(track->getRetainCount(), 3);
    MInterfaceId other = MTempoTrackEvent::kTempoTrackId;
    other.bytes[15] ^= 1;
    EXPECT_EQ(tempo.queryInterface(other, &out), MTempoTrackEvent::kNoInterface);
    EXPECT_EQ(out, nullptr);
    tempo.release();
    tempo.release();

    {
        // A time domain keeps the track alive after its creator let go.
        TTimeDomain domain(&tempo, nullptr);
        EXPECT_EQ(tempo.addRef(), 3);
        tempo.release();
        track->release();
        EXPECT_EQ(domain.getTempoTrack()->getRetainCount(), 1);
        EXPECT_DOUBLE_EQ(domain.toSeconds(960), 1.0);
    } // the domain's release deletes it (the sanitizer reports a leak otherwise)
}

TEST(MTempoTrackEvent, CloneCopiesTheMapAndRehearsal)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    track->setRehearsalTempo(77.0f);
    track->setRehearsalMode(true);
    FRef<MTempoTrackEvent> copy = FRef<MTempoTrackEvent>::adopt(static_cast<MTempoTrackEvent*>(track->clone()));
    EXPECT_EQ(copy->getRetainCount(), 1);
    expectSameMap(*track, *copy);
    EXPECT_NE(copy->getTempoNode()->getEventAt(0), track->getTempoNode()->getEventAt(0));
    EXPECT_TRUE(copy->getTempoNode()->getEventAt(0)->hasEditLock());
    // The track-event copy goes through the binary form.
    FRef<MEvent> archived = FRef<MEvent>::adopt(track->copyEvent(0));
    ASSERT_TRUE(archived);
    ASSERT_TRUE(archived->isKindOf("MTempoTrackEvent"));
    expectSameMap(*track, *static_cast<MTempoTrackEvent*>(archived.get()));
}

// ---- Stored forms ----

FMemoryStream* writeArchive(CmObject* object)
{
    auto* stream = new FMemoryStream;
    FObjectArchive writer(stream, true);
    EXPECT_TRUE(writer.writeObject(object, true));
    stream->rewind();
    return stream;
}

TEST(MTempoTrackEvent, BinaryArchiveRoundTripAndVersionZero)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    track->setRehearsalTempo(88.0f);
    track->setRehearsalMode(true);
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(writeArchive(track.get()));
    {
        FObjectArchive reader(stream.get(), false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MTempoTrackEvent", true));
        ASSERT_TRUE(object);
        auto* read = static_cast<MTempoTrackEvent*>(object.get());
        expectSameMap(*track, *read);
        EXPECT_NE(read->getTempoNode()->getEventAt(0)->getFlags() & MEvent::kPositionLocked, 0);
    }
    {
        // A version 0 archive ends after the events: the rehearsal settings stay as built.
        const char name[] = "MTempoTrackEvent";
        for (int64_t i = 0; i + int64_t(sizeof name) + 2 <= stream->getSize(); ++i)
            if (std::memcmp(stream->getBuffer() + i, name, sizeof name) == 0)
                stream->getBuffer()[i + sizeof name] = stream->getBuffer()[i + sizeof name + 1] = 0;
        stream->rewind();
        FObjectArchive reader(stream.get(), false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MTempoTrackEvent", true));
        ASSERT_TRUE(object);
        auto* read = static_cast<MTempoTrackEvent*>(object.get());
        EXPECT_EQ(read->getRehearsalTempo(), 120.0f);
        EXPECT_FALSE(read->isRehearsalMode());
        EXPECT_EQ(pointsOf(*read).size(), kSong.size());
    }
}

TEST(MTempoTrackEvent, DamagedBinaryDataLeavesTheMapAsItWas)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto event = [](float spb, double position) {
        std::vector<uint8_t> bytes(22, 0);
        std::memcpy(bytes.data(), &spb, 4);
        std::memcpy(bytes.data() + 12, &position, 8);
        return bytes;
    };
    std::vector<Case> cases = {
        {"count 0", {0, 0, 0, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count beyond the data", {0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
        {"second event cut short", {2, 0, 0, 0}},
        {"position not a number", {1, 0, 0, 0}},
    };
    const std::vector<uint8_t> good = event(0.5f, 0.0);
    cases[3].bytes.insert(cases[3].bytes.end(), good.begin(), good.end());
    cases[3].bytes.insert(cases[3].bytes.end(), good.begin(), good.begin() + 10);
    const std::vector<uint8_t> nan = event(0.5f, NAN);
    cases[4].bytes.insert(cases[4].bytes.end(), nan.begin(), nan.end());

    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    FRef<MTempoTrackEvent> original = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    for (const Case& c : cases) {
        FMemoryStream stream;
        stream.write(c.bytes.data(), int32_t(c.bytes.size()));
        stream.rewind();
        FObjectArchive reader(&stream, false);
        reader.version = 1;
        EXPECT_FALSE(track->readFrom(reader)) << c.name;
        expectSameMap(*track, *original);
    }

    // Tempi read from a file are clamped like any other.
    FMemoryStream stream;
    EXPECT_TRUE(stream.writeInt32(2));
    for (float spb : {0.0f, -3.0f}) {
        const std::vector<uint8_t> bytes = event(spb, spb == 0.0f ? 0.0 : 480.0);
        stream.write(bytes.data(), int32_t(bytes.size()));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    EXPECT_TRUE(track->readFrom(reader));
    for (const MTempoPoint& p : pointsOf(*track))
        EXPECT_GE(p.secondsPerBeat, double(60.0f / mtempo::kMaxBpm));
    EXPECT_TRUE(std::isfinite(track->getInterface().musicalToSeconds(10000)));
}

TEST(MTempoTrackEvent, AttributeRoundTrip)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    track->setRehearsalTempo(66.0f);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(track->store(*attributes));
    FRef<MTempoTrackEvent> restored = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(50.0f));
    ASSERT_TRUE(restored->restore(*attributes));
    expectSameMap(*track, *restored);
    EXPECT_NE(restored->getTempoNode()->getEventAt(0)->getFlags() & MEvent::kPositionLocked, 0);
    EXPECT_NE(restored->getTempoNode()->getEventAt(0), track->getTempoNode()->getEventAt(0));

    // Each event's own attributes.
    FAttributes state;
    MTempoEvent ramp(1234.5, 77.0f, 1);
    ramp.setTime(3.25);
    ASSERT_TRUE(ramp.store(state));
    MTempoEvent back;
    ASSERT_TRUE(back.restore(state));
    EXPECT_EQ(back.getStart(), 1234.5);
    EXPECT_EQ(back.getSecondsPerBeat(), ramp.getSecondsPerBeat());
    EXPECT_EQ(back.getTime(), 3.25);
    EXPECT_EQ(back.getFunction(), 1);

    // A set without tempo events changes nothing; bad values of one event are not taken.
    FRef<MTempoTrackEvent> kept = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    FAttributes empty;
    EXPECT_FALSE(kept->restore(empty));
    FRef<MTempoTrackEvent> original = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    expectSameMap(*kept, *original);
    MTempoEvent event(100.0, 90.0f, 1);
    FAttributes bad;
    bad.setFloat("TempoSPB", 0.0);
    bad.setFloat("PPQ", NAN);
    bad.setInt64("Func", 70000);
    event.restore(bad);
    EXPECT_GT(event.getSecondsPerBeat(), 0.0f);
    EXPECT_EQ(event.getStart(), 100.0);
    EXPECT_EQ(event.getFunction(), 1);
    EXPECT_FALSE(event.setFunction(1 << 20));
    EXPECT_TRUE(event.setFunction(-2));
    EXPECT_EQ(event.getFunction(), -2);
}

OXBEAM_TEST_LABEL(threaded, "MTempoTrackEvent.ConversionsOnAnotherThreadStaySoundWhileTheMapIsRewritten");
TEST(MTempoTrackEvent, ConversionsOnAnotherThreadStaySoundWhileTheMapIsRewritten)
{
    FRef<MTempoTrackEvent> track = FRef<MTempoTrackEvent>::adopt(makeTempoTrack(kSong));
    MTempoTrackEvent::Interface& tempo = track->getInterface();
    std::atomic<bool> stop{false};
    std::atomic<int32_t> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            for (double t = 0; t < 12000; t += 997) {
                // One snapshot answers both ways consistently, whatever the writer does meanwhile.
                const std::shared_ptr<const MTempoMap> map = track->getMap();
                const double s = map->musicalToSeconds(t);
                if (!(std::fabs(map->secondsToMusical(s) - t) < 1e-6) || !std::isfinite(tempo.musicalToSeconds(t)))
                    bad.fetch_add(1);
            }
        }
    });
    for (int round = 0; round < 300; ++round) {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getTempoNode()->createAccessor(MAccessor::kWrite));
        if (round % 2) {
            writer->insert(new MTempoEvent(500.0 + round, 40.0f + float(round % 90), round % 3 == 0));
        } else if (writer->count() > 1) {
            MEvent* gone = writer->getAt(writer->count() - 1);
            writer->remove(gone);
            gone->release();
        }
    }
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
