// The signature track: later changes kept on their bars, refusal of signatures without a bar
// length, the shared count and interface, and both stored forms with their failures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "transport/ttimedomain.h"

namespace {

struct Sig {
    int32_t position;
    int16_t numerator, denominator;
    int16_t sub[4];
    bool operator==(const Sig& o) const
    {
        return position == o.position && numerator == o.numerator && denominator == o.denominator &&
               std::memcmp(sub, o.sub, sizeof sub) == 0;
    }
};

std::ostream& operator<<(std::ostream& out, const Sig& s)
{
    return out << s.position << ":" << s.numerator << "/" << s.denominator << " [" << s.sub[0] << "," << s.sub[1]
               << "," << s.sub[2] << "," << s.sub[3] << "]";
}

std::vector<Sig> signaturesOf(MSignatureTrackEvent& track)
{
    std::vector<Sig> result;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track.getSignatureNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext()) {
        auto* s = static_cast<MTimeSignatureEvent*>(event);
        Sig sig{s->getPosition(), s->getNumerator(), s->getDenominator(), {}};
        s->getSubNumerators(sig.sub);
        result.push_back(sig);
    }
    return result;
}

// A track of 4/4 at 0 with further signatures inserted one by one.
MSignatureTrackEvent* makeTrack(const std::vector<Sig>& more)
{
    auto* track = new MSignatureTrackEvent(4, 4);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track->getSignatureNode()->createAccessor(MAccessor::kWrite));
    for (const Sig& s : more) {
        auto* event = new MTimeSignatureEvent(s.position, s.numerator, s.denominator);
        event->setSubNumerators(s.sub);
        accessor->insert(event);
    }
    return track;
}

TEST(MSignatureTrackEvent, InsertionAndRemovalKeepLaterChangesOnTheirBars)
{
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(makeTrack({{5760, 2, 4, {}}}));
    TBarPosition before;
    ASSERT_TRUE(track->getBarPosition(5760, before));
    EXPECT_EQ(before.bar, 3);

    auto* threeFour = new MTimeSignatureEvent(1920, 3, 4);
    {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getSignatureNode()->createAccessor(MAccessor::kWrite));
        ASSERT_TRUE(writer->insert(threeFour));
    }
    EXPECT_EQ(signaturesOf(*track), (std::vector<Sig>{{0, 4, 4, {}}, {1920, 3, 4, {}}, {4800, 2, 4, {}}}));
    TBarPosition after;
    MTimeSignatureEvent* inForce = nullptr;
    ASSERT_TRUE(track->getBarPosition(4800, after, &inForce));
    EXPECT_EQ(after.bar, 3);
    EXPECT_EQ(after.numerator, 2);
    EXPECT_EQ(inForce->getPosition(), 4800);

    {
        FRef<MAccessor> writer = FRef<MAccessor>::adopt(track->getSignatureNode()->createAccessor(MAccessor::kWrite));
        ASSERT_TRUE(writer->remove(threeFour));
        threeFour->release();
    }
    EXPECT_EQ(signaturesOf(*track), (std::vector<Sig>{{0, 4, 4, {}}, {5760, 2, 4, {}}}));

    // Changing a signature through the interface keeps the later change on bar 3 as well.
    EXPECT_TRUE(track->getInterface().setSignature(1920, 7, 8));
    EXPECT_EQ(track->getInterface().getMusicalPosition(3, 0, 0), 1920 + 2 * 1680);
    EXPECT_EQ(signaturesOf(*track).back().position, 1920 + 2 * 1680);
    EXPECT_TRUE(track->getInterface().setSignature(0, 3, 4));
    EXPECT_EQ(track->getInterface().getBarLength(0), 1440.0);
}

TEST(MSignatureTrackEvent, SignaturesWithoutABarLengthAreRefused)
{
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(makeTrack({}));
    struct Case {
        int32_t numerator, denominator;
    };
    const Case refused[] = {{0, 4}, {4, 0}, {4, 3840}, {-1, 4}, {4, -8}, {40000, 4}};
    for (const Case& c : refused) {
        EXPECT_FALSE(track->setSignature(960, c.numerator, c.denominator)) << c.numerator << "/" << c.denominator;
        MTimeSignatureEvent event(0, 5, 8);
        EXPECT_FALSE(event.setSignature(c.numerator, c.denominator));
        EXPECT_EQ(event.getNumerator(), 5);
        FAttributes state;
        state.setInt64("Numerator", c.numerator);
        state.setInt64("Denominator", c.denominator);
        EXPECT_FALSE(event.restore(state));
        EXPECT_EQ(event.getDenominator(), 8);
    }
    EXPECT_EQ(signaturesOf(*track), (std::vector<Sig>{{0, 4, 4, {}}}));
}

TEST(MSignatureTrackEvent, PositionsLockTheFirstSignatureAndRoundToWholeTicks)
{
    MTimeSignatureEvent event(100, 4, 4);
    EXPECT_FALSE(event.hasEditLock());
    event.setStart(0.4);
    EXPECT_EQ(event.getPosition(), 0);
    EXPECT_EQ(event.getFlags() & (MEvent::kOthersFixed | MEvent::kPositionLocked),
              MEvent::kOthersFixed | MEvent::kPositionLocked);
    event.setStart(959.5);
    EXPECT_EQ(event.getPosition(), 960);
    EXPECT_EQ(event.getFlags() & MEvent::kPositionLocked, 0);
    event.setStart(1e20);
    EXPECT_EQ(event.getPosition(), msignature::kNoPosition - 1);
    EXPECT_EQ(event.getLength(), 0.0);
    EXPECT_TRUE(event.isPointEvent());
}

TEST(MSignatureTrackEvent, InterfaceSharesTheTrackCountAndClonesAreFresh)
{
    auto* track = makeTrack({{3840, 3, 4, {1, 2, 3, 4}}});
    MSignatureTrackEvent::Interface& signature = track->getInterface();
    void* out = nullptr;
    EXPECT_EQ(signature.queryInterface(MSignatureTrackEvent::kSignatureTrackId, &out), 0);
    EXPECT_EQ(out, &signature);
    EXPECT_EQ(signature.queryInterface(MTempoTrackEvent::kTempoTrackId, &out), MSignatureTrackEvent::kNoInterface);
    EXPECT_EQ(out, nullptr);
    signature.release();

    FRef<MSignatureTrackEvent> copy = FRef<MSignatureTrackEvent>::adopt(static_cast<MSignatureTrackEvent*>(track->clone()));
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_EQ(signaturesOf(*copy), signaturesOf(*track));
    {
        TTimeDomain domain(nullptr, &signature);
        EXPECT_EQ(signature.addRef(), 3);
        signature.release();
        track->release();
        EXPECT_EQ(domain.getSignatureTrack()->getBarLength(4000), 1440.0);
    } // the domain's release deletes the track (the sanitizer reports a leak otherwise)
}

// ---- Stored forms ----

const std::vector<Sig> kSigs = {{1920, 3, 4, {1, 0, 0, 2}}, {3360, 7, 8, {3, 4, 0, 0}}, {8400, 5, 16, {}}};

TEST(MSignatureTrackEvent, BinaryArchiveRoundTripAndVersionZero)
{
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(makeTrack(kSigs));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(track.get(), true));
    }
    stream.rewind();
    {
        FObjectArchive reader(&stream, false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MSignatureTrackEvent", true));
        ASSERT_TRUE(object);
        auto* read = static_cast<MSignatureTrackEvent*>(object.get());
        EXPECT_EQ(signaturesOf(*read), signaturesOf(*track));
        EXPECT_TRUE(read->getSignatureNode()->getEventAt(0)->hasEditLock());
    }
    {
        // Version 0 stores no sub-numerators: a record of 8 bytes per signature.
        FMemoryStream old;
        EXPECT_TRUE(old.writeInt32(2));
        for (const Sig& s : {Sig{0, 6, 8, {}}, Sig{2880, 2, 2, {}}}) {
            EXPECT_TRUE(old.writeInt32(s.position));
            EXPECT_TRUE(old.writeInt16(s.numerator));
            EXPECT_TRUE(old.writeInt16(s.denominator));
        }
        old.rewind();
        FObjectArchive reader(&old, false);
        reader.version = 0;
        FRef<MSignatureTrackEvent> read = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent);
        ASSERT_TRUE(read->readFrom(reader));
        EXPECT_EQ(signaturesOf(*read), (std::vector<Sig>{{0, 6, 8, {}}, {2880, 2, 2, {}}}));
    }
}

TEST(MSignatureTrackEvent, DamagedBinaryDataLeavesTheTrackAsItWas)
{
    auto record = [](int32_t position, int16_t numerator, int16_t denominator) {
        std::vector<uint8_t> bytes(16, 0);
        std::memcpy(bytes.data(), &position, 4);
        std::memcpy(bytes.data() + 4, &numerator, 2);
        std::memcpy(bytes.data() + 6, &denominator, 2);
        return bytes;
    };
    struct Case {
        const char* name;
        int32_t count;
        std::vector<std::vector<uint8_t>> records;
    };
    const Case cases[] = {
        {"count 0", 0, {}},
        {"negative count", -1, {record(0, 4, 4)}},
        {"count beyond the data", 0x7FFFFFF0, {record(0, 4, 4)}},
        {"numerator 0", 2, {record(0, 4, 4), record(1920, 0, 4)}},
        {"denominator 0", 1, {record(0, 4, 0)}},
        {"zero beat length", 1, {record(0, 4, 4096)}},
        {"position of the end mark", 1, {record(msignature::kNoPosition, 4, 4)}},
    };
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(makeTrack(kSigs));
    const std::vector<Sig> original = signaturesOf(*track);
    for (const Case& c : cases) {
        FMemoryStream stream;
        EXPECT_TRUE(stream.writeInt32(c.count));
        for (const std::vector<uint8_t>& r : c.records)
            stream.write(r.data(), int32_t(r.size()));
        stream.rewind();
        FObjectArchive reader(&stream, false);
        reader.version = 1;
        EXPECT_FALSE(track->readFrom(reader)) << c.name;
        EXPECT_EQ(signaturesOf(*track), original) << c.name;
    }
}

TEST(MSignatureTrackEvent, AttributeRoundTrip)
{
    FRef<MSignatureTrackEvent> track = FRef<MSignatureTrackEvent>::adopt(makeTrack(kSigs));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(track->store(*attributes));
    FRef<MSignatureTrackEvent> restored = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(2, 2));
    ASSERT_TRUE(restored->restore(*attributes));
    EXPECT_EQ(signaturesOf(*restored), signaturesOf(*track));
    EXPECT_NE(restored->getSignatureNode()->getEventAt(0), track->getSignatureNode()->getEventAt(0));

    // Stored out of order and with an unusable signature: sorted without shifting, the bad one left out.
    FAttributes mixed;
    MTimeSignatureEvent late(3840, 3, 4), first(0, 4, 4), broken;
    mixed.appendObject("SignatureEvent", &late);
    mixed.appendObject("SignatureEvent", &broken);
    mixed.appendObject("SignatureEvent", &first);
    FRef<MSignatureTrackEvent> sorted = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent);
    ASSERT_TRUE(sorted->restore(mixed));
    EXPECT_EQ(signaturesOf(*sorted), (std::vector<Sig>{{0, 4, 4, {}}, {3840, 3, 4, {}}}));
    EXPECT_TRUE(sorted->getSignatureNode()->getEventAt(0)->hasEditLock());

    // Nothing usable: the track keeps what it had.
    FAttributes empty;
    EXPECT_FALSE(track->restore(empty));
    EXPECT_EQ(signaturesOf(*track).size(), kSigs.size() + 1);

    // Each signature's own attributes.
    MTimeSignatureEvent one(960, 5, 4);
    const int16_t sub[4] = {2, 3, 0, 9};
    one.setSubNumerators(sub);
    FAttributes state;
    ASSERT_TRUE(one.store(state));
    MTimeSignatureEvent back;
    ASSERT_TRUE(back.restore(state));
    EXPECT_EQ(back.getPosition(), 960);
    EXPECT_EQ(back.getNumerator(), 5);
    int16_t read[4];
    back.getSubNumerators(read);
    EXPECT_EQ(std::memcmp(read, sub, sizeof sub), 0);
}

} // namespace
