// On a real X server (Xvfb): the dialog "Save to Folder Options" built from the program's skin and
// the progress dialog of saving into a new folder, shown side by side and photographed.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uprogressdialog.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "project/psavetofolderoptions.h"
#include "support/x11skintest.h"
#include "support/xtestsupport.h"

namespace {

class SaveFolderDialogsOnX11 : public xtest::X11SkinTest {
protected:
    SaveFolderDialogsOnX11() : X11SkinTest("Save Folder X Tests", "OxbeamXSaveFolder") {}
};

TEST_F(SaveFolderDialogsOnX11, TheOptionsAndTheProgressOfSavingToANewFolder)
{
    // What runDialog builds, shown without its modal loop so that both dialogs can be seen at once.
    auto options = FRef<PSaveToFolderOptions>::adopt(new PSaveToFolderOptions);
    options->getValue("minimize")->setValue(1);
    options->setName("Demo Song");
    UView* content = UIWizard::getInstance()->createView(PSaveToFolderOptions::kTemplate, options.get(), nullptr);
    ASSERT_NE(content, nullptr);
    auto* dialog = new UModalDialog(URect(0, 0, 20, 20), 0, "Save to Folder Options");
    dialog->setController(options.get());
    dialog->addView(content);
    dialog->autoSize(8, 8);
    UPoint size;
    dialog->getClientSize(size);
    size.y += 22 + 16;
    dialog->setClientSize(size);
    dialog->addOkCancelButtons(1, -1);
    dialog->setPosition(UPoint(20, 20));
    dialog->show();

    bool cancel = false;
    auto* progress = new UMultiStepProgressDialog("Save Project to New Folder", &cancel, UProgressDialog::kShowRemainingTime);
    progress->setPosition(UPoint(40 + dialog->getSize().getWidth(), 20));
    ASSERT_TRUE(progress->show());
    UDialogProgressReporter reporter(progress);
    reporter.setValueObject(progress->getStepBar()->getValueObject());
    progress->setText("Copy Files");
    progress->setMax(12);
    progress->setProgress(5);
    progress->setStepText("kick.wav");
    reporter.setMax(1000);
    reporter.setProgress(400);
    run(300);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "save-to-folder-dialogs.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_EQ(progress->getStepProgress(), 400);
    EXPECT_FALSE(cancel);

    progress->close();
    dialog->close();
    run(50);
    dialog->release();
}

} // namespace
