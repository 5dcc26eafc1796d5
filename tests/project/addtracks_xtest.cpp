// On a real X server (Xvfb): the "Add Multiple Tracks" dialog with the program's skin, photographed,
// and its OK button confirming the chosen kind and count.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/mcontext.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "project/parrwind.h"
#include "support/x11skintest.h"
#include "support/xtestsupport.h"

namespace {

class AddTracksDialogOnX11 : public xtest::X11SkinTest {
protected:
    AddTracksDialogOnX11() : X11SkinTest("Add Tracks X Tests", "OxbeamXAddTracks") {}
};

TEST_F(AddTracksDialogOnX11, ShowsTypeAndCountAndConfirmsWithOk)
{
    auto* dialog = new PAddMultipleTracksDialog;
    dialog->getTypeMenu()->getValueObject()->setValue(1);
    dialog->getCountBox()->getValueObject()->setValue(5);
    dialog->setPosition(UPoint(20, 20));
    dialog->show();
    run(300);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "add-multiple-tracks-dialog.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(dialog->getCountBox()->getValueObject()->getMax(), 48) << "the smallest of the limits";

    UValue ok;
    ok.setTag(1);
    ok.setValue(1);
    dialog->update(&ok, 0);
    run(50);
    EXPECT_TRUE(dialog->isConfirmed());
    dialog->release();
}

} // namespace
