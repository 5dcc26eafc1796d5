// The options of saving into a new folder: OK needs a name, and only OK remembers the switches.
#include <gtest/gtest.h>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "platform/registry/registry.h"
#include "project/psavetofolderoptions.h"

namespace {

class SaveToFolderOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Registry::get().reset();
        pool.open("Defaults", "Save Options Tests", 1);
        FDefaultPool::setGlobal(&pool);
    }
    void TearDown() override { FDefaultPool::setGlobal(nullptr); }

    // What the dialog's OK (1) or Cancel (-1) button tells its controller.
    static void press(PSaveToFolderOptions& options, int32_t tag)
    {
        auto button = FRef<UIntValue>::adopt(new UIntValue(0, 1));
        button->setTag(tag);
        button->setValue(1);
        options.update(button.get(), 0);
    }

    FDefaultPool pool;
};

TEST_F(SaveToFolderOptionsTest, OkNeedsANameAndRemembersTheSwitchesForTheNextUse)
{
    {
        auto options = FRef<PSaveToFolderOptions>::adopt(new PSaveToFolderOptions);
        for (const char* name : {"minimize", "freeze", "removeUnused"})
            EXPECT_EQ(options->getValue(name)->getValue(), 0) << name;
        EXPECT_EQ(options->getValue("other"), nullptr);
        EXPECT_FALSE(options->hasFlag("nameNeeded"));
        EXPECT_TRUE(options->hasFlag("anything"));
        options->getValue("freeze")->setValue(1);
        press(*options, 1);
        EXPECT_TRUE(options->isCancelled()); // no name yet: the dialog stays
        options->setName("Song");
        press(*options, 1);
        EXPECT_FALSE(options->isCancelled());
    }
    int32_t stored = 0;
    ASSERT_TRUE(pool.getSection("Save to Folder Options", 0, true)->findInt("freeze", &stored));
    EXPECT_EQ(stored, 1);
    auto next = FRef<PSaveToFolderOptions>::adopt(new PSaveToFolderOptions);
    EXPECT_TRUE(next->isFreeze());
    EXPECT_FALSE(next->isMinimize());
    EXPECT_STREQ(next->getName(), ""); // the name is never stored
}

TEST_F(SaveToFolderOptionsTest, CancelStoresNothing)
{
    {
        auto options = FRef<PSaveToFolderOptions>::adopt(new PSaveToFolderOptions);
        options->getValue("minimize")->setValue(1);
        options->setName("Song");
        press(*options, -1);
        EXPECT_TRUE(options->isCancelled());
    }
    int32_t stored = 0;
    EXPECT_FALSE(pool.getSection("Save to Folder Options", 0, true)->findInt("minimize", &stored));
}

} // namespace
