// On a real X server (Xvfb): the program's own skin loaded, its colour picker built by its controller,
// a sampler of the skin's pictured controls and tool buttons, the set-up dialogs and the project
// browser built from the skin's layouts, and a sheet of the skin's icons; their screenshots written
// as PNG for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/colors/ucolorsetup.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skins/testskin.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/trees/gtree.h"
#include "frame/values/uvalue.h"
#include "project/parrexplorer.h"
#include "project/parrinformer.h"
#include "project/pstdbutton.h"
#include "project/smallproject.h"
#include "support/x11skintest.h"
#include "support/xtestsupport.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/tmetronomedialog.h"
#include "transport/ui/tmidisetupview.h"
#include "transport/ui/tsyncdialog.h"

namespace {

// A layout of the skin's pictured controls, laid over the real skin for the picture.
constexpr const char* kSampler = R"(<skin><templates>
<template name="SkinSampler" size="0,0,424,236">
  <label title="Gain" size="8,8,40,18"/>
  <label title="Pan" size="48,8,40,18"/>
  <label title="Drive" size="88,8,40,18"/>
  <knob name="Gain" bitmap="bmKnob" size="12,28,32,32"/>
  <knob name="Pan" bitmap="bmKnob" size="52,28,32,32"/>
  <knob name="Drive" bitmap="bmKnob" size="92,28,32,32"/>
  <slider name="Balance" size="8,72,120,14" style="horizontal" handle="bmSliderHandleH" background="bmSliderBackH"/>
  <valuebox name="Tempo" size="8,96,120,22" style="horiz-valuebar"/>
  <edit name="Title" size="8,126,120,22"/>
  <button name="Apply" title="Apply" size="8,164,120,24"/>
  <slider name="Level" size="140,8,14,144" style="vertical" handle="bmSliderHandleV" background="bmSliderBackV"/>
  <bitmapscale name="Level" bitmap="bmMeterLit" background="bmMeterUnlit" style="vertical" size="162,8,8,120"/>
  <scrollbar name="Rows" bitmaps="bmsScrollBar" style="vertical" size="184,8,14,180"/>
  <expandable name="Section" title="Section" style="title" size="212,8,204,22"/>
  <scrollbar name="Columns" bitmaps="bmsScrollBar" style="horizontal" size="212,174,204,14"/>
</template>
</templates></skin>)";

// The pictures the project browser shows for the project's objects, in rows of the list's ground.
const char* const kObjectIcons[] = {"bmAudioTrack",  "bmMidiTrack",  "bmAutomationTrack", "bmFolderTrackClosed",
                                    "bmFolderTrackOpen", "bmVideoTrack", "bmTempoTrack", "bmSignatureTrack",
                                    "bmMarkerObject", "bmRangeMarkerObject", "bmUnkownObject", "bmMidiPart",
                                    "bmAudioPart", "bmAudioEvent", "bmRegionObject", "bmVideoEvent", "bmMidiNote"};

// A sheet of the object icons with their names, and radio buttons in their three looks.
std::string iconSheet()
{
    std::string sheet = R"(<skin><templates><template name="IconSheet" size="0,0,560,310">
  <decor style="solidrect" bgcolor="#232428" size="0,0,560,166">)";
    int32_t i = 0;
    for (const char* name : kObjectIcons) {
        const int32_t x = 8 + (i % 3) * 184, y = 6 + (i / 3) * 26;
        sheet += "<image bitmap=\"" + std::string(name) + "\" size=\"" + std::to_string(x) + "," + std::to_string(y + 3) + ",16,16\"/>";
        sheet += "<label title=\"" + std::string(name + 2) + "\" just=\"left\" size=\"" + std::to_string(x + 22) + "," +
                 std::to_string(y) + ",150,22\"/>";
        ++i;
    }
    sheet += R"(</decor>
  <bitmapradiobutton name="radioOff" title="Off" size="8,176,120,20"/>
  <bitmapradiobutton name="radioOn" title="On" size="136,176,120,20"/>
  <bitmapradiobutton name="radioDisabled" title="Disabled" size="264,176,120,20"/>
</template></templates></skin>)";
    return sheet;
}

class ProgramSkinWindow : public xtest::X11SkinTest {
protected:
    ProgramSkinWindow() : X11SkinTest("Program Skin Tests", "OxbeamXProgramSkin") {}

    // Shows the view in a dialog of its size and writes the frame's picture.
    void shoot(UView* content, const char* title, const char* file, UDialogController* controller = nullptr)
    {
        const URect size = content->getSize();
        const int32_t width = size.getWidth(), height = size.getHeight();
        auto* dialog = new UDialog(URect(40, 40, 40 + width + 32, 40 + height + 48), 0x20, title);
        content->setSize(URect(16, 16, 16 + width, 16 + height), false);
        dialog->addView(content);
        if (controller)
            dialog->setController(controller);
        dialog->show();
        run(300);
        writeFrame(file);
        EXPECT_TRUE(controlsDrawn(*content)) << file;
        if (controller)
            dialog->setController(nullptr);
        dialog->close();
        run(50);
    }

    void writeFrame(const char* file)
    {
        system->presentAll();
        auto shot = system->readPixels(frame.getFrameWindow());
        ASSERT_TRUE(shot);
        const auto png = xtest::outputFolder() / file;
        EXPECT_TRUE(shot->writePng(png.c_str()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
    }

    // The control below the view that shows the value, or null.
    static UControl* controlOf(UView* view, UValue* value)
    {
        return static_cast<UControl*>(view->findView(
            [](UView* candidate, void* data) {
                auto* control = fCast<UControl>(candidate);
                return control && control->getValueObject() == data;
            },
            value));
    }
};

TEST_F(ProgramSkinWindow, TheColourPickerFromTheSkin)
{
    FRef<UColorSet> custom = FRef<UColorSet>::adopt(new UColorSet("Track Colors"));
    const unsigned colours[] = {0x4C9BE8, 0x56C878, 0xE8B43C, 0xDE5048, 0x9A6AE0, 0x40C0C0};
    for (int32_t i = 0; i < 6; ++i)
        custom->setColor(("Track " + std::to_string(i + 1)).c_str(), UColor(colours[i]), -1);
    auto controller = FRef<UColorSetupController>::adopt(
        new UColorSetupController(nullptr, custom.get(), UColorSetupController::kDefaultTemplate));
    UView* content = UIWizard::getInstance()->createView(UColorSetupController::kDefaultTemplate, controller.get(), nullptr);
    ASSERT_NE(content, nullptr);
    // The skin's own layout, not the built-in one: the controller made its parts into it.
    EXPECT_NE(controller->getRoundSelector(), nullptr);
    EXPECT_NE(controller->getStandardController(), nullptr);
    EXPECT_EQ(content->getWidth(), 476);
    shoot(content, "Color Setup", "program-skin-color-setup.png");
}

TEST_F(ProgramSkinWindow, TheSkinsPicturedControls)
{
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->addDescriptionText(kSampler, "sampler")) << wizard->getErrorText();
    skintest::ValueDelegate delegate;
    delegate.getValue("Gain")->setValue(70);
    delegate.getValue("Pan")->setValue(50);
    delegate.getValue("Drive")->setValue(25);
    delegate.getValue("Balance")->setValue(40);
    delegate.getValue("Tempo")->setValue(60);
    delegate.getValue("Level")->setValue(80);
    UView* content = wizard->createView("SkinSampler", &delegate, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getViewCount(), 15);
    // The editors' tool buttons below, with the skin's tool icons.
    auto* tools = new GToolGroup(8);
    tools->addTool(new GSelectTool);
    tools->addTool(new GSizeTool);
    tools->addTool(new GDrawTool);
    tools->addOptionTool(new GLineTool);
    tools->setSize(URect(8, 200, 8 + tools->getWidth(), 200 + tools->getHeight()), false);
    content->addView(tools);
    shoot(content, "Skin", "program-skin-controls.png");
}

TEST_F(ProgramSkinWindow, TheSetupDialogsFromTheSkin)
{
    TGTransport transport;
    auto* device = new TTransportDevice;
    PMidiLoopback wire;
    auto* interface = new PDevice("USB Interface");
    (void)interface->addInput(new PMidiInput(interface, "Port A", &wire), true);
    (void)interface->addInput(new PMidiInput(interface, "Port B", &wire), true);
    PStudio::getInstance().addDevice(interface);
    ASSERT_TRUE(installSyncDevices());
    UIWizard* wizard = UIWizard::getInstance();
    // The skin has both layouts, so the dialogs' own stay out.
    TSyncDialog::installTemplate();
    TMetronomeDialog::installTemplate();
    for (const char* name : {TSyncDialog::kTemplate, TMetronomeDialog::kTemplate}) {
        UIViewTemplate* layout = wizard->getDescription()->findTemplate(name);
        ASSERT_NE(layout, nullptr) << name;
        EXPECT_FALSE(layout->getMaker()) << name;
    }

    auto sync = FRef<TSyncDialog>::adopt(new TSyncDialog);
    UView* syncContent = wizard->createView(TSyncDialog::kTemplate, sync.get(), nullptr);
    ASSERT_NE(syncContent, nullptr);
    // Every choice has its control: the sources, machine control and one box for each port; the
    // dialog made the port list and the timecode reader's settings into the skin's layout.
    for (const char* name : {"sourceNone", "sourceMtc", "sourceLink", "mmcNone", "mmcMaster", "clockPort0", "clockPort1"})
        EXPECT_NE(controlOf(syncContent, sync->onButton(name, 0)), nullptr) << name;
    ASSERT_NE(sync->getSettingsView(), nullptr);
    EXPECT_TRUE(syncContent->findView([](UView* view, void* data) { return view == data; }, sync->getSettingsView()));
    sync->onButton("sourceMtc", 0)->setUserValue(1);
    sync->onButton("clockPort1", 0)->setUserValue(1);
    EXPECT_EQ(sync->getSource(), TSyncSettings::kMidiTimecode);
    EXPECT_EQ(sync->onButton("sourceNone", 0)->getValue(), 0);
    shoot(syncContent, "Synchronization Setup", "program-skin-sync-setup.png", sync.get());

    auto metronome = FRef<TMetronomeDialog>::adopt(new TMetronomeDialog);
    UView* metronomeContent = wizard->createView(TMetronomeDialog::kTemplate, metronome.get(), nullptr);
    ASSERT_NE(metronomeContent, nullptr);
    for (const char* name : {"midiClick", "midiOutput", "channel", "highNote", "highVel", "lowNote", "lowVel", "audioClick",
                             "beepVolume", "precount", "precountBars", "useMaster", "useSignature", "signatureN", "signatureD",
                             "useCountBase", "countBaseN", "countBaseD", "inPlay", "inRecord"})
        EXPECT_NE(controlOf(metronomeContent, metronome->onButton(name, 0)), nullptr) << name;
    EXPECT_NE(fCast<UOptionMenu>(controlOf(metronomeContent, metronome->onButton("midiOutput", 0))), nullptr);
    metronome->onButton("midiOutput", 0)->setUserValue(2);
    EXPECT_EQ(metronome->getOutputPort(), "Port B");
    shoot(metronomeContent, "Metronome Setup", "program-skin-metronome-setup.png", metronome.get());

    removeSyncDevices();
    PStudio::getInstance().removeDevice(interface);
    device->release();
}

TEST_F(ProgramSkinWindow, TheProjectBrowserWithTheSkinsToolBars)
{
    ASSERT_TRUE(PArrInformer::registerDefaults());
    SmallProject project;
    auto* window = new PArrExplorer(project.root.get(), nullptr);
    window->show();
    PArrExplorerController* controller = window->getExplorerController();
    ASSERT_NE(controller, nullptr);
    run(100);
    // The tool bars' controls are bound to the browser's values by name.
    UView* frameView = controller->getFrame();
    ASSERT_NE(frameView, nullptr);
    for (const char* name : {"expandAll", "collapseAll", "insert", "add", "filter", "sync"})
        EXPECT_NE(controlOf(frameView, controller->getValue(name)), nullptr) << name;
    controller->loadTrackEntries();
    GTree* tree = controller->getInformer()->getTree();
    GTreeEntry* drums = tree->findEntry(project.drums);
    ASSERT_NE(drums, nullptr);
    controller->getTreeViewer()->updateLayout();
    controller->getTreeViewer()->selectEntry(drums, false, false);
    run(300);
    writeFrame("program-skin-browser.png");
    window->close();
    run(50);
}

TEST_F(ProgramSkinWindow, TheSkinsIcons)
{
    UIWizard* wizard = UIWizard::getInstance();
    ASSERT_TRUE(wizard->addDescriptionText(iconSheet().c_str(), "icon sheet")) << wizard->getErrorText();
    skintest::ValueDelegate delegate;
    delegate.getValue("radioOn")->setValue(1);
    delegate.getValue("radioDisabled")->setEnabled(false);
    UView* content = wizard->createView("IconSheet", &delegate, nullptr);
    ASSERT_NE(content, nullptr);
    // The standard tool-bar buttons below: off, on, and on push buttons.
    const int32_t width = PStdButton::getButtonWidth();
    for (int32_t id = PStdButton::kShowInfo; id <= PStdButton::kAutoscroll; ++id) {
        ASSERT_NE(PStdButton::getStandardIcon(id), nullptr) << id;
        const int32_t x = 8 + (id - PStdButton::kShowInfo) * (width + 4);
        const int16_t modes[] = {PStdButton::kToggleMode, PStdButton::kToggleMode, 0};
        for (int32_t row = 0; row < 3; ++row) {
            auto* button = new PStdButton(x, id, static_cast<CmObject*>(nullptr), modes[row], nullptr);
            if (row == 1)
                button->getValueObject()->setValue(1);
            URect at = button->getSize();
            at.offset(0, 206 + row * (PStdButton::getButtonHeight() + 4));
            button->setSize(at, false);
            content->addView(button);
        }
    }
    shoot(content, "Icons", "program-skin-icons.png");
}

} // namespace
