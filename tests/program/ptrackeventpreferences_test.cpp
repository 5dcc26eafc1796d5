// The track events' editing preferences take their stored values at start-up and store changes.
#include <gtest/gtest.h>

#include "engine/mtrackevent.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/graphed/app/gpreference.h"

namespace {

TEST(TrackEventPreferences, PreferencesTakeTheirStoredValuesAtStartUp)
{
    FDefaultPool::get()->setInt("Record", "Enable Record on Select Track", 0);
    ASSERT_TRUE(FInitializer::runAll());
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    GPreference* record = manager.find("Record", "Enable Record on Select Track");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->getTitle(), "Enable Record on Selected Track");
    EXPECT_FALSE(MTrackEvent::isRecordOnSelectEnabled());
    GPreference* mixer = manager.find("Edit", "Mixer Selection Follows Project");
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(MTrackEvent::isMixerSelectionLinked()) << "on when nothing is stored";
    EXPECT_STREQ(manager.getPagePath(0), "Editing");

    static_cast<GPrefBoolValue*>(record)->setValue(true);
    EXPECT_TRUE(MTrackEvent::isRecordOnSelectEnabled());
    int32_t stored = 0;
    EXPECT_TRUE(FDefaultPool::get()->findInt("Record", "Enable Record on Select Track", &stored));
    EXPECT_EQ(stored, 1);
}

} // namespace
