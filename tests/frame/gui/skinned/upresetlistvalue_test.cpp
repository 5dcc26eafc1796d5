// The preset list value and its controls: flat numbering and texts, choosing and applying in each
// mode, storing with overwrite and read-only answers, renaming, removing, the hierarchical menu,
// the option menu, the preset view and the skin delegate; presets survive a restart of the pool.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/viewtestsupport.h"
#include "frame/gui/skins/upresetcontroldelegate.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/gui/skinned/upresetmenubuilder.h"
#include "frame/gui/skinned/upresetoptionmenu.h"
#include "frame/gui/skinned/upresetview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/fspecialfolders.h"
#include "scriptedloop.h"

namespace {

class Setting : public FShared {
    OX_CLASS(Setting, FShared)
public:
    Setting() = default;
    explicit Setting(int32_t value) : value(value) {}
    Setting(const Setting& other) : FShared(other), value(other.value) {}
    bool isEqual(const CmObject* other) const override
    {
        const auto* setting = fCast<Setting>(other);
        return setting && setting->value == value;
    }
    bool store(FAttributes& attributes) override { return attributes.setInt64("Value", value); }
    bool restore(FAttributes& attributes) override { return attributes.getLong("Value", &value); }
    int32_t value = 0;
};

int32_t valueOf(CmObject* object) { return object ? static_cast<Setting*>(object)->value : -1; }

// A scripted popup that also runs the chosen entry, as the program's menus do.
struct ExecutingLoop : ScriptedLoop {
    int32_t popupMenu(UMenu* menu, const UPoint& where, int32_t* tagOut) override
    {
        const int32_t chosen = ScriptedLoop::popupMenu(menu, where, tagOut);
        if (chosen >= 0)
            if (UMenuItem* item = menu->getItem(chosen); item && item->getReceiver())
                item->execute();
        return chosen;
    }
};

// The name prompt answers from a script; an empty script cancels.
std::deque<std::string> gNames;
std::vector<std::string> gDefaults;
bool scriptedPrompt(const char*, const char*, CmCString& text)
{
    gDefaults.emplace_back(text.getText());
    if (gNames.empty())
        return false;
    text = gNames.front().c_str();
    gNames.pop_front();
    return true;
}

class PresetValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = UPresetListValue::setTextPrompt(scriptedPrompt);
        gNames.clear();
        gDefaults.clear();
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
        list->addPreset(new Setting(1), "A", true, -1);
        list->addPreset(new Setting(2), "B", false, -1);
        list->newSubList("S")->addPreset(new Setting(3), "C", true, -1);
    }
    void TearDown() override { UPresetListValue::setTextPrompt(previous); }

    static std::string textOf(const UValue& value)
    {
        CmCString out;
        value.getText(out);
        return out.getText();
    }
    std::string lastAlert() const
    {
        const auto& shown = UAlert::getShownTexts();
        return shown.empty() ? "" : shown.back();
    }

    UPresetListValue::TextPrompt previous = nullptr;
    FRef<FPresetList> list = FRef<FPresetList>::adopt(new FPresetList("Quantize"));
    FRef<Setting> owner = FRef<Setting>::adopt(new Setting(0));
};

} // namespace

OX_REGISTER_CLASS(Setting, 0)

TEST_F(PresetValue, FlatNumberingTextsAndRange)
{
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    EXPECT_EQ(value->getMax(), 2);
    EXPECT_EQ(textOf(*value), "-");
    const struct {
        int32_t index;
        const char* text;
    } cases[] = {{0, "A"}, {1, "B"}, {2, "S - C"}};
    for (const auto& c : cases) {
        value->setValue(c.index);
        EXPECT_EQ(textOf(*value), c.text) << c.index;
    }
    FPresetList* located = nullptr;
    int32_t local = -1;
    EXPECT_TRUE(value->locate(2, located, local));
    EXPECT_STREQ(located->getName().getText(), "S");
    EXPECT_EQ(local, 0);
    EXPECT_FALSE(value->locate(3, located, local));
    EXPECT_EQ(value->offsetOf(located), 2);

    // A preset without a name reads by its number.
    list->addPreset(new Setting(4), "", true, -1);
    list->addPreset(new Setting(5), "", true, -1);
    value->setValue(3);
    EXPECT_EQ(textOf(*value), "Preset 4");
}

TEST_F(PresetValue, ChoosingAppliesAndEditingSelectsTheEqualPreset)
{
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    value->setValue(1);
    CmObject* applied = value->getPreset();
    EXPECT_NE(applied, owner.get());
    EXPECT_EQ(valueOf(applied), 2);
    EXPECT_NE(applied, list->getPresetObject(1)); // the list keeps its own object

    // Editing the owner's settings by hand selects the preset they equal, or none.
    static_cast<Setting*>(applied)->value = 1;
    applied->changed(1);
    EXPECT_EQ(value->getValue(), 0);
    static_cast<Setting*>(applied)->value = 77;
    applied->changed(1);
    EXPECT_EQ(value->getValue(), -1);

    // Choosing the selected preset again resets the settings to it.
    value->setValue(0);
    static_cast<Setting*>(value->getPreset())->value = 9;
    value->setValue(0);
    EXPECT_EQ(valueOf(value->getPreset()), 1);

    // A menu item's message chooses as well.
    FRef<FMessage> choose = FRef<FMessage>::adopt(new FMessage(1002));
    choose->setInt("Tag", 2);
    EXPECT_EQ(value->handleMessage(*choose), 1);
    EXPECT_EQ(valueOf(value->getPreset()), 3);
}

TEST_F(PresetValue, SnapshotsAndHandlersApplyTheirOwnWay)
{
    FRef<FPresetList> snapshots = FRef<FPresetList>::adopt(new FPresetList("Snapshots"));
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), snapshots.get(), UPresetListValue::kSnapshots));
    owner->value = 12;
    gNames = {"Twelve"};
    ASSERT_TRUE(value->storePreset());
    EXPECT_TRUE(snapshots->getPresetObject(0)->isKindOf<FAttributes>());
    owner->value = 0;
    value->setValue(0);
    EXPECT_EQ(owner->value, 12); // restored in place, the same object
    EXPECT_EQ(value->getPreset(), owner.get());

    struct Handler : UPresetHandler {
        int32_t state = 5, applied = -1;
        CmObject* createPresetObject(CmObject*) override { return new Setting(state); }
        void applyPresetObject(CmObject*, CmObject* object) override { applied = valueOf(object); }
    } handler;
    FRef<FPresetList> handled = FRef<FPresetList>::adopt(new FPresetList("Handled"));
    FRef<UPresetListValue> device = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), handled.get(), &handler));
    gNames = {"Five"};
    ASSERT_TRUE(device->storePreset());
    EXPECT_EQ(device->getValue(), 0);
    device->setValue(0);
    EXPECT_EQ(handler.applied, 5);
}

TEST_F(PresetValue, StoringAsksBeforeOverwritingAndRefusesReadOnlyNames)
{
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    owner->value = 40;
    gNames = {"New"};
    ASSERT_TRUE(value->storePreset());
    EXPECT_EQ(list->getPresetCount(), 3);
    EXPECT_EQ(value->getValue(), 2); // appended to the top list, ahead of the sub-list's presets
    EXPECT_EQ(textOf(*value), "New");
    EXPECT_EQ(UAlert::getShownTexts().size(), 0u);

    // A modifiable name: "Overwrite" replaces the preset in its place.
    value->setValue(-1);
    owner = FRef<Setting>::retain(static_cast<Setting*>(value->getPreset()));
    owner->value = 41;
    gNames = {"A"};
    UAlert::queueAnswer(1);
    ASSERT_TRUE(value->storePreset());
    EXPECT_NE(lastAlert().find("Do you want to overwrite it?"), std::string::npos);
    EXPECT_EQ(list->getPresetCount(), 3);
    EXPECT_EQ(valueOf(list->getPresetObject(0)), 41);
    EXPECT_EQ(value->getValue(), 0);

    // "Cancel" keeps everything.
    gNames = {"A"};
    UAlert::queueAnswer(2);
    EXPECT_FALSE(value->storePreset());

    // A read-only name: "OK" asks again (with the same default), cancelling the prompt ends it.
    gNames = {"B"};
    gDefaults.clear();
    UAlert::queueAnswer(1);
    EXPECT_FALSE(value->storePreset());
    EXPECT_NE(lastAlert().find("It is read only"), std::string::npos);
    ASSERT_EQ(gDefaults.size(), 2u);
    EXPECT_EQ(gDefaults[0], "A");
    EXPECT_EQ(gDefaults[1], "A");
    EXPECT_EQ(valueOf(list->getPresetObject(1)), 2);

    // With a name provider an existing name is refused without a word.
    struct Names : UPresetNameProvider {
        bool getPresetName(CmObject*, CmCString& name) override
        {
            name = "B";
            return true;
        }
    } names;
    value->setNameProvider(&names);
    UAlert::clearShownTexts();
    EXPECT_FALSE(value->storePreset());
    EXPECT_TRUE(UAlert::getShownTexts().empty());
}

TEST_F(PresetValue, RenamingAndRemoving)
{
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    value->setValue(0);
    gNames = {"A"};
    EXPECT_TRUE(value->renamePreset()); // its own name: nothing to do
    EXPECT_TRUE(UAlert::getShownTexts().empty());

    gNames = {"B"};
    UAlert::queueAnswer(2);
    EXPECT_FALSE(value->renamePreset()); // renaming never overwrites
    EXPECT_NE(lastAlert().find("It is read only"), std::string::npos);

    gNames = {"Straight"};
    EXPECT_TRUE(value->renamePreset());
    EXPECT_STREQ(list->getPresetName(0), "Straight");

    value->setValue(1); // B is read only
    EXPECT_FALSE(value->canModifySelected());
    EXPECT_FALSE(value->renamePreset());
    EXPECT_TRUE(value->removePreset());
    EXPECT_EQ(list->getPresetCount(), 2); // it stays
    EXPECT_EQ(value->getValue(), -1);
    EXPECT_FALSE(value->removePreset());

    value->setValue(2);
    EXPECT_TRUE(value->removePreset());
    EXPECT_EQ(list->getSubList(0)->getPresetCount(), 0);
}

TEST_F(PresetValue, MenusListSubListsFirstAndMarkTheSelection)
{
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    value->setValue(2);
    FRef<UMenu> menu = FRef<UMenu>::adopt(value->buildMenu());
    ASSERT_EQ(menu->countItems(), 3);
    ASSERT_NE(menu->getItem(0)->getSubMenu(), nullptr);
    UMenu* sub = menu->getItem(0)->getSubMenu();
    EXPECT_EQ(sub->getItem(0)->getTag(), 2);
    EXPECT_TRUE(sub->getItem(0)->isChecked());
    EXPECT_STREQ(menu->getItem(1)->getText().getText(), "A");
    EXPECT_EQ(menu->getItem(2)->getTag(), 1);

    ExecutingLoop loop;
    loop.popupAnswer = 1;
    UPresetMenuBuilder builder(list.get(), -1);
    EXPECT_EQ(valueOf(builder.popupAndPick(UPoint(0, 0))), 1);
}

TEST_F(PresetValue, OptionMenuViewAndDelegateDriveTheValue)
{
    ExecutingLoop loop;
    // The lists outlive the controls, as the pool's lists do.
    FRef<FPresetList> flat = FRef<FPresetList>::adopt(new FPresetList("Flat"));
    FRef<TestWindow> window = FRef<TestWindow>::adopt(new TestWindow(URect(0, 0, 400, 200)));
    flat->addPreset(new Setting(1), "One", true, -1);
    flat->addPreset(new Setting(2), "Two", true, -1);
    auto* value = new UPresetListValue(owner.get(), flat.get(), UPresetListValue::kShared);
    auto* view = new UPresetView(UPoint(10, 10), value, true);
    window->addView(view);
    EXPECT_EQ(view->getSize().getWidth(), 280);
    EXPECT_EQ(view->getSize().getHeight(), 50);

    // A flat list: the option menu's own list, from the first preset (no "-").
    loop.popupAnswer = 1;
    view->getOptionMenu()->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(loop.popupTexts, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(value->getValue(), 1);
    EXPECT_EQ(valueOf(value->getPreset()), 2);

    // The buttons: "Store" then "Remove".
    FRef<UValue> press = FRef<UValue>::adopt(new UValue);
    press->setValue(1);
    press->setTag(UPresetView::kStoreTag);
    gNames = {"Three"};
    view->update(press.get(), 1);
    EXPECT_EQ(flat->getPresetCount(), 3);
    press->setTag(UPresetView::kRemoveTag);
    view->update(press.get(), 1);
    EXPECT_EQ(flat->getPresetCount(), 2);
    EXPECT_EQ(value->getValue(), -1);

    // Nested lists pop up the hierarchical menu.
    auto* nested = new UPresetOptionMenu(URect(0, 100, 100, 120), 1, new UPresetListValue(owner.get(), list.get(), UPresetListValue::kShared));
    nested->getValueObject()->release();
    window->addView(nested);
    loop.popupAnswer = 1;
    nested->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(loop.popupTexts, (std::vector<std::string>{"S", "A", "B"}));
    EXPECT_EQ(nested->getValueObject()->getValue(), 0); // item 1 carries tag 0

    // The skin delegate: the same button value twice, a press stores, "preset control" is a menu.
    UPresetControlDelegate delegate(value);
    UValue* store = delegate.getValue("store preset");
    EXPECT_EQ(delegate.getValue("store preset"), store);
    EXPECT_EQ(delegate.getValue("preset list"), value);
    EXPECT_EQ(delegate.getValue("anything"), nullptr);
    gNames = {"Four"};
    store->setUserValue(1);
    EXPECT_EQ(flat->getPresetCount(), 3);
    UIViewTemplate control("preset control", nullptr);
    control.setAttribute("rect", "4,5,90,20");
    FRef<UView> made = FRef<UView>::adopt(delegate.createView(&control, nullptr));
    ASSERT_TRUE(made && made->isKindOf<UPresetOptionMenu>());
    EXPECT_EQ(made->getSize().getWidth(), 90);
    UIViewTemplate other("other", nullptr);
    EXPECT_EQ(delegate.createView(&other, nullptr), nullptr);
}

TEST_F(PresetValue, StoredPresetsSurviveARestartOfThePool)
{
    namespace fs = std::filesystem;
    const fs::path user = fs::path(getSpecialFolder(6).getText()) / "Presets";
    fs::remove_all(user);
    {
        FPresetPool pool;
        pool.load();
        FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(
            new UPresetListValue(owner.get(), pool.lookupList("Quantize", false, nullptr), UPresetListValue::kShared));
        owner->value = 16;
        gNames = {"Sixteenth"};
        ASSERT_TRUE(value->storePreset());
        owner->value = 3;
        gNames = {"Triplet"};
        ASSERT_TRUE(value->storePreset());
        gNames = {"Triplets"};
        ASSERT_TRUE(value->renamePreset());
        value->setValue(0);
        ASSERT_TRUE(value->removePreset());
        ASSERT_TRUE(pool.save());
    }
    FPresetPool next;
    next.load();
    FPresetList* quantize = next.getList("Quantize");
    ASSERT_EQ(quantize->getPresetCount(), 1);
    EXPECT_STREQ(quantize->getPresetName(0), "Triplets");
    FRef<UPresetListValue> value = FRef<UPresetListValue>::adopt(new UPresetListValue(owner.get(), quantize, UPresetListValue::kShared));
    value->setValue(0);
    EXPECT_EQ(valueOf(value->getPreset()), 3);
    fs::remove_all(user);
}
