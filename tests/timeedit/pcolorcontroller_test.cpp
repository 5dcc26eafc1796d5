// Event colours: the default set stored once in an empty settings section, a project's set shared
// with the settings, the standard palette, and the "Colorize" menu's texts and commands.
#include <gtest/gtest.h>

#include <vector>

#include "eventviewfixture.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gcommandhandlers.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/pcolormenucontroller.h"

namespace {

// A settings pool of its own and the colour controller's start-up, for one test.
struct ColorSettings {
    ColorSettings()
    {
        FDefaultPool::setGlobal(&pool);
        PColorController::registerDefaults();
    }
    ~ColorSettings()
    {
        PColorController::unregister();
        FDefaultPool::setGlobal(nullptr);
    }
    ColorSettings(const ColorSettings&) = delete;
    ColorSettings& operator=(const ColorSettings&) = delete;
    UColorSet* stored() { return fCast<UColorSet>(PColorController::getSection()->getObject("Event Colors", "UColorSet")); }
    FDefaultPool pool;
};

// Records the colour actions dispatched to the command handlers.
class ColorActions : public CmObject {
public:
    ColorActions() { GCommandHandlers::addHandler(this); }
    ~ColorActions() override { GCommandHandlers::removeHandler(this); }
    ColorActions(const ColorActions&) = delete;
    int32_t handleMessage(FMessage& message) override
    {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (action && action->getCategory().compare("Color") == 0)
            indices.push_back(action->getInt("ColorIndex"));
        return 1;
    }
    std::vector<int32_t> indices;
};

} // namespace

TEST(PColorController, AnEmptySectionGetsTheSixteenColoursOnceAndEventsShareThem)
{
    ColorSettings settings;
    UColorSet* colors = settings.stored();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->countColors(), 16);
    EXPECT_EQ(colors->getColor(0).getRGB(), 0xE76B4Au);
    EXPECT_EQ(colors->getColor(15).getRGB(), 0xE76B73u);
    EXPECT_STREQ(colors->getColorName(2).getText(), "Color 3");

    // A set stored later (as if saved "as default") survives the next start.
    colors->replaceColor(0, UColor(0x123456u));
    PColorController::registerDefaults();
    EXPECT_EQ(settings.stored(), colors);
    EXPECT_EQ(settings.stored()->getColor(0).getRGB(), 0x123456u);

    // An event without a set of its own gets the settings' set itself, not a copy.
    NoteEvent project;
    EXPECT_EQ(PColorController::get()->getEventColors(&project), colors);
    EXPECT_EQ(project.getAttributes().find(PColorController::kEventColorsId)->getObject(), colors);
}

TEST(PColorController, TheStandardPaletteHasFiveHuesOfSixShades)
{
    ColorSettings settings;
    UColorSet* palette = PColorController::get()->getStandardColors();
    ASSERT_EQ(palette->countColors(), 30);
    EXPECT_TRUE(palette->isFixed());
    const unsigned expected[][2] = {{0, 0x5A5A00}, {5, 0xFFFFC8}, {6, 0x005A00}, {16, 0xFF6464}, {20, 0xBE00BE}, {29, 0xC8C8FF}};
    for (const auto& [index, color] : expected)
        EXPECT_EQ(palette->getColor(int32_t(index)).getRGB(), color) << index;
    EXPECT_STREQ(palette->getColorName(0).getText(), "");
}

TEST(PColorMenuController, DefaultNamesFollowTheLanguageAndTheItemsDispatchTheirIndex)
{
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"Farbe 3", "Color 3"}, {"Couleur 16", "Color 16"}, {"Color 17", "Color 17"},
                 {"Red", "Red"}, {"Color", "Color"}, {"Farbe 03", "Farbe 03"}};
    for (const Case& c : cases) {
        CmCString text;
        PColorMenuController::getItemText(c.name, text);
        EXPECT_STREQ(text.getText(), c.shown) << c.name;
    }

    ColorSettings settings;
    NoteEvent project;
    auto* value = fCast<UMenuValue>(PColorController::get()->getColorMenu(&project));
    ASSERT_NE(value, nullptr);
    UMenu* menu = value->getMenu();
    ASSERT_EQ(menu->countItems(), 20);
    EXPECT_EQ(menu->getItem(0)->getTag(), PColorMenuController::kDefaultColorTag);
    EXPECT_STREQ(menu->getItem(6)->getText().getText(), "Color 5");
    EXPECT_EQ(menu->getItem(19)->getTag(), PColorMenuController::kSetupTag);

    ColorActions actions;
    auto* controller = fCast<PColorMenuController>(menu->getItem(0)->getReceiver());
    ASSERT_NE(controller, nullptr);
    for (int32_t tag : {PColorMenuController::kDefaultColorTag, PColorMenuController::kFirstColorTag + 4}) {
        FMessage choice(1002);
        choice.setInt("Tag", tag);
        EXPECT_EQ(controller->handleMessage(choice), 1);
    }
    EXPECT_EQ(actions.indices, (std::vector<int32_t>{-1, 4}));

    // A changed set rebuilds the menu.
    settings.stored()->setColor("Extra", UColor(0x010203u), -1);
    EXPECT_EQ(menu->countItems(), 21);
}

TEST(PEventColorSetupController, StoresACopyAsTheDefaultOnlyWhenClosedWithOK)
{
    ColorSettings settings;
    UColorSet* stored = settings.stored();
    FRef<UColorSet> project = FRef<UColorSet>::adopt(PColorController::makeDefaultEventColors());
    FRef<PEventColorSetupController> dialog = FRef<PEventColorSetupController>::adopt(
        new PEventColorSetupController(PColorController::get()->getStandardColors(), project.get(), "ColorSetupDialog"));
    dialog->getWorkingSet()->replaceColor(0, UColor(0x0A0B0Cu));
    dialog->getValue("asDefault")->setValue(1);
    EXPECT_EQ(settings.stored(), stored) << "switching alone stores nothing";

    FRef<UValue> ok = FRef<UValue>::adopt(new UValue);
    ok->setTag(1);
    dialog->update(ok.get(), 1);
    ASSERT_TRUE(dialog->isAccepted());
    UColorSet* newDefault = settings.stored();
    ASSERT_NE(newDefault, nullptr);
    EXPECT_NE(newDefault, dialog->getWorkingSet()) << "a copy: the dialog's working set stays its own";
    EXPECT_EQ(newDefault->getColor(0).getRGB(), 0x0A0B0Cu);
    dialog->getWorkingSet()->replaceColor(0, UColor(0x111111u));
    EXPECT_EQ(settings.stored()->getColor(0).getRGB(), 0x0A0B0Cu);
}
