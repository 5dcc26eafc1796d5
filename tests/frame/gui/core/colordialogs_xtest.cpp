// On a real X server (Xvfb): the colour set-up dialog on its built-in layout and the colour selector's
// dialog shown side by side, a colour picked in each, and the screenshot written for a person to see.
#include <filesystem>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/colors/ucolorselector.h"
#include "frame/gui/colors/ucolorsetcontroller.h"
#include "frame/gui/colors/ucolorsetup.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

class ColorDialogs : public xtest::X11ShownFrameTest {
protected:
    ColorDialogs() : X11ShownFrameTest("Color Dialog Tests", "OxbeamXColors") {}
};

TEST_F(ColorDialogs, TheSetupDialogAndTheSelectorSideBySide)
{
    auto* edited = new UColorSet("Event Colors");
    const unsigned colours[] = {0xE04040, 0x40A040, 0x4060E0, 0xE0C040, 0x9040C0, 0x40C0C0, 0xF08020};
    const char* names[] = {"Drums", "Bass", "Keys", "Guitar", "Strings", "Pads", "Vocals"};
    for (int i = 0; i < 7; ++i)
        edited->setColor(names[i], UColor(colours[i]), -1);
    edited->commit();
    auto* setup = new UColorSetupController(nullptr, edited, UColorSetupController::kDefaultTemplate);

    // What runDialog builds, shown without its modal loop so that both dialogs can be seen at once.
    CmCString title;
    setup->getTitle(title);
    auto* dialog = new UModalDialog(URect(20, 20, 20, 20), 0, title.getText());
    dialog->setController(setup);
    UView* content = UIWizard::getInstance()->createView(UColorSetupController::kDefaultTemplate, setup, nullptr);
    ASSERT_NE(content, nullptr);
    dialog->addView(content);
    dialog->autoSize(8, 8);
    UPoint size;
    dialog->getClientSize(size);
    size.y += 22 + 16;
    dialog->setClientSize(size);
    dialog->addOkCancelButtons(1, -1);
    dialog->setPosition(UPoint(20, 20));
    dialog->show();
    run(100);

    // Entry 2 selected, then a colour picked through the fields: the circle, bar and cell follow.
    FMessage click("ColorCell Selected");
    click.setObject("ColorCell", setup->getCustomController()->getCell(2), false);
    setup->getCustomController()->handleMessage(click);
    setup->getValue("red")->setUserValue(200);
    setup->getValue("green")->setUserValue(120);
    setup->getValue("blue")->setUserValue(40);
    EXPECT_EQ(setup->getChooseCell()->getColor().getRGB(), 0xC87828u);
    run(100);

    UColorSelector selector(UColor(0x3080C0u), 0);
    auto* selectorDialog = new UColorSelectorDialog(URect(0, 0, 400, 310), &selector);
    UPoint place;
    dialog->getPosition(place);
    selectorDialog->setPosition(UPoint(place.x + dialog->getSize().getWidth() + 16, place.y));
    selectorDialog->show();
    run(100);
    selectorDialog->getStandardIndex()->setUserValue(27); // orange
    selectorDialog->getBrightness()->setUserValue(200);
    run(300);
    EXPECT_EQ(selectorDialog->getRed()->getValue(), 200);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "color-dialogs.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    selectorDialog->close();
    dialog->close();
    run(50);
    selectorDialog->release();
    dialog->release();
    setup->release();
    edited->release();
}

} // namespace
