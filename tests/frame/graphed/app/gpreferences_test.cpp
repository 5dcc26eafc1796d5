// Preferences: the page tree, value preferences with their callback and settings, the
// user-interface preferences, and the preferences dialog changing and keeping settings.
#include <gtest/gtest.h>

#include "apptesting.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/gmaxundovalue.h"
#include "frame/graphed/app/gpreferenceeditor.h"
#include "frame/graphed/app/gpreferencevalue.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/base/fcast.h"
#include "frame/gui/skinned/ucontrolmodes.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

namespace {

class Preferences : public FrameOnLayerTest {
protected:
    Preferences() : FrameOnLayerTest("Preferences Test") {}
    void TearDown() override
    {
        GActionProcessor::maxUndo = -1;
        FrameOnLayerTest::TearDown();
    }
};

GPreferenceValue* numberPreference(const char* name, const char* sortKey)
{
    auto* preference = new GPreferenceValue(name, GPreferenceValue::kNumber);
    preference->setSortKey(sortKey);
    return preference;
}

} // namespace

TEST_F(Preferences, PagesSortKeysAndLookups)
{
    TestApplication application;
    GPreferenceManager& manager = *GPreferenceManager::get();
    EXPECT_TRUE(manager.addPreference(numberPreference("General Row", "General"), {"Page"}, nullptr));
    EXPECT_TRUE(manager.addPreference(numberPreference("Controls Row", "z Controls"), {"Page"}, nullptr));
    EXPECT_TRUE(manager.addPreference(numberPreference("Edit Row", "Edit"), {"Page"}, nullptr));
    EXPECT_TRUE(manager.addPreference(numberPreference("Second Edit Row", "Edit"), {"Page"}, nullptr));
    EXPECT_TRUE(manager.addPreference(numberPreference("Other Case", nullptr), {"page"}, nullptr));
    EXPECT_NE(manager.getPreference({"Page", "Edit Row"}), nullptr);
    EXPECT_EQ(manager.getPreference({"Page"}), nullptr); // a page holds no preference
    std::vector<GPreference*> onPage;
    EXPECT_TRUE(manager.collectPreferences({"Page"}, onPage));
    EXPECT_EQ(onPage.size(), 4u);
    EXPECT_EQ(manager.getRoot().children.size(), 2u); // "Page" and "page"

    FRef<GPreferenceEditor> editor = FRef<GPreferenceEditor>::adopt(new GPreferenceEditor(manager, 0));
    UView* page = editor->getPageView();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(editor->getTitleText(), "Page");
    std::vector<std::string> rows;
    for (UView* row = page->getFirstView(); row; row = page->getNextView(row))
        rows.push_back(row->getName() ? row->getName() : "");
    const std::vector<std::string> expected{"Edit Row", "Second Edit Row", "General Row", "Controls Row"};
    EXPECT_EQ(rows, expected);

    // A click on a page in the tree shows that page.
    auto* list = fCast<UStringList>(editor->findView([](UView* view, void*) { return view->isKindOf<UStringList>(); },
                                                     nullptr));
    ASSERT_NE(list, nullptr);
    UView* rowsView = list->getClient();
    ASSERT_NE(rowsView, nullptr);
    const int32_t height = list->getRowHeight();
    (void)rowsView->onMouseDown(UPoint(20, height + height / 2));
    EXPECT_STREQ(editor->getTitleText(), "page");

    CmCString state;
    GPreference plain("x");
    EXPECT_FALSE(plain.getStateName(state));
    plain.setDefaultsKey("Record", "Enable Record on Select Track");
    ASSERT_TRUE(plain.getStateName(state));
    EXPECT_STREQ(state.getText(), "RecordEnable Record on Select Track");
}

TEST_F(Preferences, MaximumUndoTextAndUserInterfaceCallbacks)
{
    GMaxUndoValue value;
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"oo", "oo"}, {"many", "oo"}, {"250", "250"}, {"100000", "oo"}};
    for (const Case& c : cases) {
        value.setText(c.typed);
        CmCString shown;
        value.getText(shown);
        EXPECT_STREQ(shown.getText(), c.shown) << c.typed;
    }

    TestApplication application;
    GApplication::registerPreferences(0);
    EXPECT_EQ(GPreferenceManager::get()->countPreferences(), 0);
    GApplication::registerPreferences(0x7F);
    GPreferenceManager& manager = *GPreferenceManager::get();
    EXPECT_EQ(manager.countPreferences(), 8);
    auto* undo = static_cast<GPreferenceValue*>(manager.getPreference({"User Interface", "Maximum Undo"}));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->getValue()->getValue(), 100000); // unlimited at start
    undo->getValue()->setValue(99999);
    GApplication::preferenceChanged(undo, undo->getValue(), 1);
    EXPECT_EQ(GActionProcessor::maxUndo, 99999);
    undo->getValue()->setText("oo");
    GApplication::preferenceChanged(undo, undo->getValue(), 1);
    EXPECT_EQ(GActionProcessor::maxUndo, -1);

    application.setAutoSaveInterval(90000);
    auto* interval = static_cast<GPreferenceValue*>(manager.getPreference({"User Interface", "Auto Save Interval"}));
    ASSERT_NE(interval, nullptr);
    GApplication::preferenceChanged(interval, interval->getValue(), 0);
    EXPECT_EQ(interval->getValue()->getValue(), 1); // whole minutes
    auto* startup = static_cast<GPreferenceValue*>(manager.getPreference({"User Interface", "On Startup"}));
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(static_cast<UStringListValue*>(startup->getValue())->getCount(), 6);
}

TEST_F(Preferences, TheDialogAppliesCancelsAndKeepsSettings)
{
    TestApplication application;
    GApplication::registerPreferences(GApplication::kKnobModePreference | GApplication::kDragDelayPreference |
                                      GApplication::kAutoSavePreference);
    GPreferenceManager& manager = *GPreferenceManager::get();
    const int16_t knobBefore = UControlModes::getKnobMode();
    {
        FRef<GPreferenceEditor> dialog = FRef<GPreferenceEditor>::adopt(new GPreferenceEditor(manager, -1));
        GPreferenceEditor& editor = *dialog;
        // Pages: "User Interface" (auto save), "User Interface-Controls", "Editing".
        editor.selectIndex(1);
        EXPECT_STREQ(editor.getTitleText(), "User Interface-Controls");
        auto* knob = static_cast<GPreferenceValue*>(manager.getPreference({"User Interface", "Controls", "Knob Mode"}));
        ASSERT_NE(knob, nullptr);
        ASSERT_NE(knob->getEditCopy(), nullptr);
        knob->getEditCopy()->setValue(2);
        EXPECT_EQ(UControlModes::getKnobMode(), knobBefore); // nothing until Apply
        FRef<UIntValue> apply = FRef<UIntValue>::adopt(new UIntValue(0, 1));
        apply->setTag(GPreferenceEditor::kApply);
        editor.update(apply.get(), 1);
        EXPECT_EQ(UControlModes::getKnobMode(), 2);

        editor.selectIndex(2);
        auto* delay = static_cast<GPreferenceValue*>(manager.getPreference({"Editing", "Drag Delay"}));
        ASSERT_NE(delay->getEditCopy(), nullptr);
        delay->getEditCopy()->setValue(350);
        apply->setTag(-1); // Cancel
        editor.update(apply.get(), 1);
        EXPECT_EQ(GUserInterfaceSettings::dragDelay, 200);

        editor.selectIndex(0);
        auto* autoSave = static_cast<GPreferenceValue*>(manager.getPreference({"User Interface", "Auto Save"}));
        autoSave->getEditCopy()->setValue(1);
        apply->setTag(1); // OK: applies and saves the settings
        editor.update(apply.get(), 1);
        EXPECT_TRUE(application.isAutoSave());
    }
    int32_t stored = 0;
    ASSERT_TRUE(FDefaultPool::get()->findInt("GApplication", "Knob Mode", &stored));
    EXPECT_EQ(stored, 2);
    ASSERT_TRUE(FDefaultPool::get()->findInt("GApplication", "Auto Save State", &stored));
    EXPECT_EQ(stored, 1);
    ASSERT_TRUE(FDefaultPool::get()->findInt("PreferenceEditor", "FocusEntry", &stored));
    EXPECT_EQ(stored, 0);

    // The next dialog opens where the last one was left; a named page wins.
    {
        FRef<GPreferenceEditor> editor = FRef<GPreferenceEditor>::adopt(new GPreferenceEditor(manager, -1));
        EXPECT_STREQ(editor->getTitleText(), "User Interface");
        editor->selectIndex(2);
    }
    FRef<GPreferenceEditor> again = FRef<GPreferenceEditor>::adopt(new GPreferenceEditor(manager, -1));
    EXPECT_STREQ(again->getTitleText(), "Editing");
    again = FRef<GPreferenceEditor>();
    UControlModes::setKnobMode(knobBefore);
    application.setAutoSave(false);
}
