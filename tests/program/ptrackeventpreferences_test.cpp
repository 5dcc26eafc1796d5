// The track events' editing preferences take their stored values at start-up and store changes.
#include <gtest/gtest.h>

#include <string>

#include "engine/mtrackevent.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/finitializer.h"
#include "frame/graphed/app/gprefboolvalue.h"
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
    // Both on the page "Editing" (which the framework's general preferences share).
    int32_t onEditing = 0;
    for (int32_t i = 0; i < manager.countPreferences(); ++i)
        onEditing += std::string(manager.getPagePath(i)) == "Editing" &&
                              (manager.getPreference(i) == record || manager.getPreference(i) == mixer)
                          ? 1
                          : 0;
    EXPECT_EQ(onEditing, 2);

    static_cast<GPrefBoolValue*>(record)->setValue(true);
    EXPECT_TRUE(MTrackEvent::isRecordOnSelectEnabled());
    int32_t stored = 0;
    EXPECT_TRUE(FDefaultPool::get()->findInt("Record", "Enable Record on Select Track", &stored));
    EXPECT_EQ(stored, 1);
}

} // namespace
