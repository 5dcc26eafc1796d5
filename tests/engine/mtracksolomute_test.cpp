// The solo and mute word a track keeps in its project: solo, solo safe and the user's mute come back;
// a mute that another track's solo imposed does not.
#include <gtest/gtest.h>

#include "engine/mtracksolomute.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributetable.h"

namespace {

using S = PSoloMuteState;

TEST(MTrackSoloMute, TheSavedWordKeepsWhatTheUserSet)
{
    struct Case {
        uint32_t flags;
        uint32_t reopened;
    };
    const Case cases[] = {
        {S::kSolo, S::kSolo},
        {S::kSoloSafe, S::kSoloSafe},
        {S::kMute | S::kUserMute, S::kMute | S::kUserMute},
        {S::kMute, 0}, // muted by another track's solo
        {S::kSolo | S::kSoloSafe | S::kMuteSnapshot, S::kSolo | S::kSoloSafe | S::kMuteSnapshot},
    };
    for (const Case& c : cases) {
        MTrackSoloMute saved(nullptr);
        saved.setFlags(c.flags);

        FRef<FAttributes> attributes = fAdopt(new FAttributes);
        saved.store(*attributes);
        MTrackSoloMute restored(nullptr);
        restored.setFlags(S::kMute);
        restored.restore(*attributes);
        EXPECT_EQ(restored.getFlags(), c.reopened) << "attributes of " << c.flags;

        FIntIDAttributeTable table;
        saved.putInto(table);
        MTrackSoloMute read(nullptr);
        read.takeFrom(table);
        EXPECT_EQ(read.getFlags(), c.reopened) << "record of " << c.flags;
        MTrackSoloMute again(nullptr);
        again.takeFrom(table);
        EXPECT_EQ(again.getFlags(), 0u) << "the entry is taken out once read";
    }
}

} // namespace
