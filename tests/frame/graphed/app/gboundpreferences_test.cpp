// Preferences bound to program data: a flag (GPrefBoolValue) and a path (GPathPreference), through
// the dialog's edit state, defaults, the settings store and stored attributes.
#include <gtest/gtest.h>

#include "apptesting.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gpathpreference.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/gui/controls/upathselectorview.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uvalue.h"

namespace {

class BoundPreferences : public FrameOnLayerTest {
protected:
    BoundPreferences() : FrameOnLayerTest("Bound Preferences Test") {}
};

std::string fullPath(const FNPath& path) { return path.fullPath().getText(); }

} // namespace

TEST_F(BoundPreferences, AFlagFollowsItsRowOnlyWhenApplied)
{
    TestApplication application;
    bool flag = true;
    FRef<GPrefBoolValue> preference = FRef<GPrefBoolValue>::adopt(new GPrefBoolValue("Flag Row", &flag));
    preference->setDefaultsKey("Bound", "Flag");
    FDefaults* section = FDefaultPool::get()->getSection("Bound", 0, false);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getInt("Flag"), 1) << "the flag's state is the default of a key never written";

    FRef<UView> row = FRef<UView>::adopt(preference->createView(URect(0, 0, 200, 20)));
    ASSERT_NE(preference->getEditCopy(), nullptr);
    EXPECT_EQ(preference->getEditCopy()->getValue(), 1);
    preference->getEditCopy()->setUserValue(0);
    EXPECT_TRUE(flag) << "nothing until Apply";
    preference->apply();
    EXPECT_FALSE(flag);
    preference->restoreDefault();
    EXPECT_EQ(preference->getEditCopy()->getValue(), 1);
    EXPECT_FALSE(flag) << "Defaults changes the edit state only";

    // Stored attributes carry the edit state while the row is shown, the flag otherwise.
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_TRUE(preference->store(*attributes));
    EXPECT_EQ(attributes->getInt64Value("State"), 1);
    preference->closeView();
    FRef<FAttributes> closed = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_TRUE(preference->store(*closed));
    EXPECT_EQ(closed->getInt64Value("State"), 0);
    EXPECT_TRUE(preference->restore(*attributes));
    EXPECT_TRUE(flag);
    EXPECT_EQ(preference->getValue()->getValue(), 1);

    // The settings store: saved from the flag, loaded into flag and value.
    preference->saveDefaults();
    int32_t stored = 0;
    ASSERT_TRUE(section->findInt("Flag", &stored));
    EXPECT_EQ(stored, 1);
    section->setInt("Flag", 0);
    preference->loadDefaults();
    EXPECT_FALSE(flag);
    EXPECT_EQ(preference->getValue()->getValue(), 0);
}

TEST_F(BoundPreferences, APathChangesOnApplyAndDefaultsPutItBackAtOnce)
{
    TestApplication application;
    TemporaryFolder folder;
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath((folder.path() + "/first").c_str(), FPath::kFolder));
    const std::string first = fullPath(*path);
    FRef<GPathPreference> preference = FRef<GPathPreference>::adopt(new GPathPreference("Folder Row", path.get()));
    preference->setDefaultsKey("Bound", "Folder");
    FDefaults* section = FDefaultPool::get()->getSection("Bound", 0, false);
    ASSERT_NE(section, nullptr);
    auto* registered = fCast<FNPath>(section->getObject("Folder", "FNPath"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(fullPath(*registered), fullPath(*path));

    FRef<UView> row = FRef<UView>::adopt(preference->createView(URect(0, 0, 300, 20)));
    UPathSelectorView* view = preference->getView();
    ASSERT_EQ(static_cast<UView*>(view), row.get());
    EXPECT_EQ(fullPath(*view->getPath()), fullPath(*path));
    FNPath second((folder.path() + "/second").c_str(), FPath::kFolder);
    view->getPath()->assign(second);
    EXPECT_NE(fullPath(*path), fullPath(second)) << "nothing until Apply";
    preference->apply();
    EXPECT_EQ(fullPath(*path), fullPath(second));

    preference->saveDefaults();
    preference->restoreDefault();
    EXPECT_EQ(fullPath(*path), first);
    EXPECT_EQ(fullPath(*view->getPath()), first);
    preference->closeView();
    preference->loadDefaults();
    EXPECT_EQ(fullPath(*path), fullPath(second)) << "the saved setting comes back";

    // A preference without a path edits nothing and stores nothing.
    FRef<GPathPreference> empty = FRef<GPathPreference>::adopt(new GPathPreference("Nothing", nullptr));
    empty->setDefaultsKey("Bound", "Nothing");
    empty->saveDefaults();
    empty->loadDefaults();
    empty->restoreDefault();
    empty->apply();
    EXPECT_EQ(section->getObject("Nothing"), nullptr);
}
