// The threads panel: one bar per listed thread with its name (or its handle), drawn only while a
// thread list exists, and one measurement per interval however many panels are open.
#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fthreadlist.h"
#include "frame/graphed/app/uthreadspanel.h"
#include "frame/gui/core/framelayertestsupport.h"

namespace {
class ThreadsPanel : public FrameOnLayerTest {
protected:
    ThreadsPanel() : FrameOnLayerTest("Threads Panel Test") {}
};
} // namespace

TEST(UThreadsPanelText, AThreadWithoutANameShowsItsHandle)
{
    char text[64];
    UThreadsPanel::formatThreadName(text, sizeof text, "Disk", 0x1A2B);
    EXPECT_STREQ(text, "Disk");
    UThreadsPanel::formatThreadName(text, sizeof text, "", 0x1A2B);
    EXPECT_STREQ(text, "Thread 1A2B");
    UThreadsPanel::formatThreadName(text, sizeof text, nullptr, 255);
    EXPECT_STREQ(text, "Thread FF");
}

TEST_F(ThreadsPanel, TogglesOpenAndClosedAndAnswersTheIdleStep)
{
    // Without a thread list the panel measures and draws nothing, and does not fail.
    ASSERT_EQ(FThreadList::get(), nullptr);
    UThreadsPanel::toggle();
    UWindow* panel = desktop->findWindow("UThreadsPanel", nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->getName(), "Performance");
    FMessage idle(FMessageId::kIdle);
    EXPECT_EQ(panel->handleMessage(idle), 1);

    FThreadList list("GUI");
    EXPECT_EQ(panel->handleMessage(idle), 1);
    UThreadsPanel::toggle();
    EXPECT_EQ(desktop->findWindow("UThreadsPanel", nullptr), nullptr);
}
