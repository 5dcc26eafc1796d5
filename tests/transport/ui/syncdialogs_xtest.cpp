// On a real X server (Xvfb): the synchronisation and metronome set-up dialogs on their own layouts,
// built as their runs build them and shown side by side, photographed into the test output folder.
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "audiofile/audiofile.h"
#include "collect/cmlinkedlist.h"
#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/skinned/ufileselector.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/tmetronomedialog.h"
#include "transport/ui/tmidisetupview.h"
#include "transport/ui/tsyncdialog.h"

namespace {

class SyncDialogsOnX11 : public xtest::X11ShownFrameTest {
protected:
    SyncDialogsOnX11() : X11ShownFrameTest("Sync Dialog X Tests", "OxbeamXSyncDialogs") {}

    // What runDialog builds, shown without its modal loop so that both can be seen at once.
    UModalDialog* show(UDialogController* controller, const char* title, int32_t x)
    {
        auto* dialog = new UModalDialog(URect(0, 0, 20, 20), 0, title);
        dialog->setController(controller);
        UView* content = UIWizard::getInstance()->createView(controller->getTemplateName(), controller, nullptr);
        EXPECT_NE(content, nullptr);
        if (content)
            dialog->addView(content);
        dialog->autoSize(8, 8);
        UPoint size;
        dialog->getClientSize(size);
        size.y += 22 + 16;
        dialog->setClientSize(size);
        dialog->addOkCancelButtons(1, -1);
        dialog->setPosition(UPoint(x, 20));
        dialog->show();
        return dialog;
    }
};

TEST_F(SyncDialogsOnX11, BothSetupDialogsSideBySide)
{
    TGTransport transport;
    auto* device = new TTransportDevice;
    PMidiLoopback wire;
    auto* interface = new PDevice("USB Interface");
    (void)interface->addInput(new PMidiInput(interface, "Port A", &wire), true);
    (void)interface->addInput(new PMidiInput(interface, "Port B", &wire), true);
    (void)interface->addOutput(new PMidiOutput(interface, "Timecode Out"), true);
    PStudio::getInstance().addDevice(interface);
    ASSERT_TRUE(installSyncDevices());

    TSyncDialog::installTemplate();
    TMetronomeDialog::installTemplate();
    auto* sync = new TSyncDialog;
    auto* metronome = new TMetronomeDialog;
    UModalDialog* syncDialog = show(sync, "Synchronization Setup", 20);
    run(100);
    UModalDialog* metronomeDialog = show(metronome, "Metronome Setup", 20 + syncDialog->getSize().getWidth() + 16);
    // Choices as a user makes them: timecode in from the interface under MMC, clock to one port,
    // the click to port B with a custom high sound.
    sync->onButton("sourceMtc", 0)->setUserValue(1);
    ASSERT_NE(sync->getSettingsView(), nullptr);
    sync->getSettingsView()->getSourceValue(0)->setUserValue(1);
    sync->onButton("mmcMaster", 0)->setUserValue(1);
    sync->onButton("clockPort1", 0)->setUserValue(1);
    metronome->onButton("midiOutput", 0)->setUserValue(2);
    metronome->onButton("custom", 0)->setUserValue(1);
    fCast<UStringValue>(metronome->onButton("highSound", 0))->setString("/home/user/Clicks/tick.wav");
    run(300);

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "sync-dialogs.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    syncDialog->close();
    metronomeDialog->close();
    run(50);
    syncDialog->release();
    metronomeDialog->release();
    sync->release();
    metronome->release();
    removeSyncDevices();
    PStudio::getInstance().removeDevice(interface);
    device->release();
}

// The metronome's "..." button opens the file selector with the audio formats the program reads:
// shown without its modal run so that it can be photographed.
TEST_F(SyncDialogsOnX11, TheClickSoundSelectorOffersTheAudioFormats)
{
    namespace fs = std::filesystem;
    const fs::path sounds = fs::path(std::getenv("OXBEAM_HOME")) / "Clicks";
    fs::create_directories(sounds);
    auto tick = FRef<FNPath>::adopt(new FNPath((sounds / "tick.wav").c_str(), FPath::kFile));
    auto file = FRef<AudioFile>::adopt(new AudioFile(tick.get()));
    ASSERT_TRUE(file->create());
    ASSERT_TRUE(file->close());
    std::ofstream(sounds / "readme.txt") << "not a sound";

    FRef<CmLinkedList> types = FRef<CmLinkedList>::adopt(TMetronomeDialog::soundFileTypes());
    auto start = FRef<FNPath>::adopt(new FNPath(sounds.c_str(), FPath::kFolder));
    UFileSelector selector(UFileSelector::kOpen, "Choose a Click Sound", types.get(), 0, start.get());
    auto* dialog = new UFileSelectorDialog(selector, start.get(), "");
    static_cast<UWindow*>(dialog)->show();
    run(100);
    const std::vector<std::string> labels = dialog->getFilterLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(labels[0].find("Wave File"), std::string::npos) << labels[0];
    dialog->chooseFilter(0);
    dialog->selectEntry("tick.wav", false);
    run(300);
    EXPECT_EQ(dialog->getEntries(), std::vector<std::string>{"tick.wav"}); // the text file is filtered out

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "metronome-sound-selector.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    // The dialog is drawn: the picture holds the colours of its text, list and controls.
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < shot->getHeight(); y += 3)
        for (int32_t x = 0; x < shot->getWidth(); x += 3)
            colours.insert(shot->getPixel(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 8u);
    dialog->close();
    run(50);
    dialog->release();
}

} // namespace
