// On a real X server (Xvfb): the track mixer window over an audio mixer and a MIDI mixer of 40
// channels, built from the program's skin, tried as a new user would: the display filter's switches
// hide kinds, a channel marked hideable goes when hideable channels are hidden, a strip switches
// between narrow and wide, the arrow keys move the selection, and a channel's editor opens as its
// settings window. The windows are photographed for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"
#include "support/x11skintest.h"
#include "support/xdotool.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "trackmixer/ui/ptrackeffectwindow.h"
#include "trackmixer/ui/ptrackmixerchannelstrip.h"
#include "trackmixer/ui/ptrackmixercontrolstrip.h"
#include "trackmixer/ui/ptrackmixerviewmenuvalue.h"
#include "trackmixer/ui/ptrackmixerwindow.h"
#include "trackmixer/ui/ptrackmixerwindowmenuvalue.h"
#include "trackmixertesting.h"

namespace {

class TrackMixerOnX11 : public xtest::X11SkinTest {
protected:
    TrackMixerOnX11() : X11SkinTest("Track Mixer X Tests", "OxbeamXTrackMixer") {}
    void SetUp() override
    {
        XTEST_REQUIRE_DISPLAY();
        XTEST_REQUIRE_XDOTOOL();
        X11SkinTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const int32_t kinds[] = {1, 1, 2, 4, 8};
        for (int32_t i = 0; i < 20; ++i) {
            studio.addAudio(("Audio " + std::to_string(i + 1)).c_str(), 2 * i, kinds[i % 5]);
            studio.addMidi(("MIDI " + std::to_string(i + 1)).c_str(), 2 * i + 1);
        }
        studio.activate();
    }
    void TearDown() override
    {
        desktop->closeAllWindows();
        run(50);
        X11SkinTest::TearDown();
    }
    // Lets queued notices and messages arrive and the screen follow.
    void settle(int ms = 200)
    {
        FDependencies::flushDeferred();
        FMessenger::dispatchMessages();
        FDependencies::flushDeferred();
        run(ms);
    }
    void click(UView* view)
    {
        const std::string where = xtest::screenPoint(view, view->getWidth() / 2, view->getHeight() / 2);
        EXPECT_EQ(xtest::runXdotool(controller, "mousemove " + where + " click 1"), 0);
        settle();
    }
    static UView* controlOf(UView* root, UValue* value)
    {
        return root->findView(
            [](UView* view, void* wanted) {
                auto* control = fCast<UControl>(view);
                return control && control->getValueObject() == wanted;
            },
            value);
    }
    PTrackMixerWindow* open()
    {
        auto* window = fCast<PTrackMixerWindow>(studio.track->createEditor(PTrackMixerDevice::kWindowEditor));
        EXPECT_NE(window, nullptr);
        if (window)
            window->show();
        settle(300);
        return window;
    }

    trackmixertest::TrackMixerStudio studio;
};

TEST_F(TrackMixerOnX11, FilterSwitchesHideKindsAndHideableChannelsGoWhenBitFiveIsCleared)
{
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->countStrips(), 40);
    EXPECT_TRUE(shoot("trackmixer-window.png"));
    EXPECT_TRUE(showsDrawing(*window, 4));
    EXPECT_TRUE(childrenDrawn(*window->getControlStrip()));

    // "MIDI" in the control strip: the MIDI channels go, and come back.
    PTrackMixerControlStrip* strip = window->getControlStrip();
    UView* midiSwitch = controlOf(strip, strip->getValue("displayFilterMIDI"));
    ASSERT_NE(midiSwitch, nullptr);
    click(midiSwitch);
    EXPECT_EQ(window->countStrips(), 20);
    EXPECT_EQ(window->getDisplayFilterValue()->getValue(), trackmixerkeys::kAllKinds & ~16);
    EXPECT_EQ(PTrackMixerAttributesSet::getInt(studio.track->getAttributesSet(0)->findTable(studio.track, false),
                                               trackmixerkeys::kDisplayFilter, 0),
              trackmixerkeys::kAllKinds & ~16)
        << "written to the set";
    EXPECT_TRUE(shoot("trackmixer-audio-only.png"));
    click(midiSwitch);
    EXPECT_EQ(window->countStrips(), 40);

    // "Groups" hides the four group channels.
    click(controlOf(strip, strip->getValue("displayFilterGroup")));
    EXPECT_EQ(window->countStrips(), 36);
    click(controlOf(strip, strip->getValue("displayFilterGroup")));

    // A MIDI channel marked "Hideable" through its View Options stays while hideable channels show,
    // and goes when "Hideable" is chosen in the window's view menu.
    PChannel* marked = studio.track->getChannel(3);
    PTrackMixerChannelStrip* markedStrip = window->findChannelStrip(marked);
    ASSERT_NE(markedStrip, nullptr);
    markedStrip->getViewMenuValue()->menuChanged(); // as the menu does before it opens
    markedStrip->getViewMenuValue()->setUserValue(int32_t(trackmixerkeys::kHide));
    settle();
    EXPECT_NE(window->findChannelStrip(marked), nullptr);
    strip->getWindowMenuValue()->menuChanged();
    strip->getWindowMenuValue()->setUserValue(PTrackMixerWindowMenuValue::kFirstFilter + 5);
    settle();
    EXPECT_EQ(window->findChannelStrip(marked), nullptr);
    EXPECT_EQ(window->countStrips(), 39);
    EXPECT_TRUE(shoot("trackmixer-hideable-hidden.png"));
    strip->getWindowMenuValue()->setUserValue(PTrackMixerWindowMenuValue::kFirstFilter + 5);
    settle();
    EXPECT_NE(window->findChannelStrip(marked), nullptr);
}

TEST_F(TrackMixerOnX11, NarrowAndWideSwitchAndTheArrowKeysMoveTheSelection)
{
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    PChannel* audio = studio.track->getChannel(0);
    PChannel* midi = studio.track->getChannel(1);
    PTrackMixerChannelStrip* audioStrip = window->findChannelStrip(audio);
    PTrackMixerChannelStrip* midiStrip = window->findChannelStrip(midi);
    ASSERT_TRUE(audioStrip && midiStrip);
    const int32_t wide = midiStrip->getWidth();
    EXPECT_FALSE(midiStrip->isNarrow());
    midiStrip->getViewMenuValue()->menuChanged();
    midiStrip->getViewMenuValue()->setUserValue(0); // "Narrow"
    settle();
    EXPECT_TRUE(midiStrip->isNarrow());
    EXPECT_LT(midiStrip->getWidth(), wide);
    EXPECT_EQ(PTrackMixerAttributesSet::getInt(midiStrip->findTable(false), trackmixerkeys::kView, -1), 0);
    // The window-wide type: every strip goes narrow, then wide again.
    window->getControlStrip()->getViewTypeValue()->setUserValue(0);
    settle();
    EXPECT_TRUE(audioStrip->isNarrow());
    EXPECT_TRUE(shoot("trackmixer-narrow.png"));
    window->getControlStrip()->getViewTypeValue()->setUserValue(1);
    settle();
    EXPECT_FALSE(midiStrip->isNarrow());
    EXPECT_EQ(midiStrip->getWidth(), wide);

    // The last channel selected: Right Arrow starts again at the first.
    studio.track->selectChannel(static_cast<PMixerChannel*>(studio.track->getChannel(39)));
    UKeyCode right;
    right.set(0, UKeyCode::kRight, 0);
    EXPECT_TRUE(window->onKeyDown(right));
    EXPECT_EQ(studio.track->getParameterValue(PMixerDevice::kSelectedTag), 0);
    EXPECT_TRUE(window->onKeyDown(right));
    EXPECT_EQ(studio.track->getParameterValue(PMixerDevice::kSelectedTag), 1);
}

TEST_F(TrackMixerOnX11, AChannelsEditorOpensAsItsSettingsWindow)
{
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    auto* channel = fCast<PMidiChannel>(studio.track->getChannel(1));
    ASSERT_NE(channel, nullptr);
    auto* settings = fCast<PTrackEffectWindow>(channel->createEditor(0));
    ASSERT_NE(settings, nullptr);
    settle(300);
    EXPECT_EQ(channel->getEditorWindow(), settings);
    EXPECT_STREQ(settings->getName(), "MIDI Channel Settings - MIDI 1");
    EXPECT_NE(settings->getEditorView(), nullptr);
    EXPECT_EQ(channel->createEditor(0), settings) << "asked again, the open window comes to the front";
    EXPECT_TRUE(shoot("trackmixer-channel-settings.png"));
    EXPECT_TRUE(showsDrawing(*settings, 3));
    // The selection moves in the MIDI mixer: the settings window follows it.
    UKeyCode right;
    right.set(0, UKeyCode::kRight, 0);
    EXPECT_TRUE(settings->onKeyDown(right));
    settle();
    EXPECT_EQ(settings->getChannel(), studio.midi->getChannel(1));
    EXPECT_STREQ(settings->getName(), "MIDI Channel Settings - MIDI 2");
    settings->close();
    settle();
    EXPECT_EQ(channel->getEditorWindow(), nullptr);
}

// The name the next prompt for a view set's name answers.
std::string gTypedName;
bool typeName(const char*, const char*, CmCString& text)
{
    text = gTypedName.c_str();
    return true;
}

// The files below the test's home whose names hold the text.
std::vector<std::string> filesNamed(const std::string& part)
{
    std::vector<std::string> found;
    const char* home = std::getenv("OXBEAM_HOME");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home ? home : ".", ignored))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

TEST_F(TrackMixerOnX11, TheProjectKeepsTheFilterScrollMasterViewTypesAndHideableMarks)
{
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    PChannel* first = studio.track->getChannel(0);
    PChannel* third = studio.track->getChannel(2);
    window->findChannelStrip(first)->getViewTypeList()->setUserValue(0);
    window->findChannelStrip(third)->getHideValue()->setUserValue(1);
    window->getControlStrip()->getFilterButton(1)->setUserValue(0); // "Groups" off
    window->getViewMasterValue()->setUserValue(1);
    settle();
    ASSERT_NE(window->getMasterStrip(), nullptr);
    window->setScrollPosition(160);
    EXPECT_TRUE(shoot("trackmixer-before-save.png"));
    window->close();
    settle();

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(PStudio::getInstance().writeProjectDevices(writer));
    }
    // Reopened: the studio starts afresh and reads the project.
    (void)PStudio::getInstance().deactivate();
    studio.activate();
    stream.rewind();
    {
        FObjectArchive reader(&stream, false);
        ASSERT_TRUE(PStudio::getInstance().readProjectDevices(reader));
    }
    window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getDisplayFilterValue()->getValue(), trackmixerkeys::kAllKinds & ~2);
    EXPECT_EQ(window->countStrips(), 36) << "no group channels";
    EXPECT_NE(window->getMasterStrip(), nullptr);
    EXPECT_EQ(window->getScrollPosition(), 160);
    ASSERT_NE(window->findChannelStrip(first), nullptr);
    EXPECT_TRUE(window->findChannelStrip(first)->isNarrow());
    EXPECT_FALSE(window->findChannelStrip(studio.track->getChannel(1))->isNarrow());
    EXPECT_EQ(window->findChannelStrip(third)->getHideValue()->getValue(), 1);
    EXPECT_TRUE(shoot("trackmixer-reopened.png"));
    EXPECT_TRUE(showsDrawing(*window->getMasterStrip(), 2));
}

TEST_F(TrackMixerOnX11, AViewSetAddedRestoresTheLayoutAndBadNamesMakeNoFile)
{
    UPresetListValue::TextPrompt previous = UPresetListValue::setTextPrompt(&typeName);
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    PTrackMixerControlStrip* strip = window->getControlStrip();
    PChannel* first = studio.track->getChannel(0);
    window->findChannelStrip(first)->getViewTypeList()->setUserValue(0);
    strip->getFilterButton(4)->setUserValue(0); // "MIDI" off
    settle();
    ASSERT_EQ(window->countStrips(), 20);

    FMessage add(1002);
    (void)add.setInt("Tag", PTrackMixerControlStrip::kAddViewSet);
    gTypedName = "Mixdown";
    EXPECT_EQ(strip->handleMessage(add), 1);
    const std::vector<std::string> stored = filesNamed("Mixdown");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].find("Track Mixer"), std::string::npos) << stored[0];
    FPresetList* sets = studio.track->getViewSets();
    const int32_t count = sets->getPresetCount();
    for (const char* bad : {"../evil", "a/b", "..", "tab\tname", "bell\x07"}) {
        gTypedName = bad;
        (void)strip->handleMessage(add);
        EXPECT_EQ(sets->getPresetCount(), count) << bad;
    }
    EXPECT_TRUE(filesNamed("evil").empty());

    // The layout changes; choosing the view set brings it back.
    window->findChannelStrip(first)->getViewTypeList()->setUserValue(1);
    strip->getFilterButton(4)->setUserValue(1);
    settle();
    ASSERT_EQ(window->countStrips(), 40);
    UPresetListValue* choice = studio.track->getAttributesSet(0)->getViewSetValue();
    int32_t index = -1;
    for (int32_t i = 0; i < sets->getPresetCount(); ++i)
        if (std::string(sets->getPresetName(i)) == "Mixdown")
            index = i;
    ASSERT_GE(index, 0);
    choice->setUserValue(index);
    settle(300);
    EXPECT_EQ(window->countStrips(), 20);
    ASSERT_NE(window->findChannelStrip(first), nullptr);
    EXPECT_TRUE(window->findChannelStrip(first)->isNarrow());
    EXPECT_TRUE(shoot("trackmixer-view-set.png"));
    (void)UPresetListValue::setTextPrompt(previous);
}

TEST_F(TrackMixerOnX11, EditCommandsContextMenuAndStripNumbers)
{
    PTrackMixerWindow* window = open();
    ASSERT_NE(window, nullptr);
    // "Solo" with nothing selected: enabled, performing changes nothing, and the recorded keys are
    // as they were afterwards (Shift held or not).
    FRef<GAction> solo = fAdopt(new GAction("Edit", "Solo"));
    for (int32_t held : {0, int32_t(UKeyCode::kShift)}) {
        controller.setModifier(UKeyCode::kShift, held != 0);
        for (int32_t id : {2001, 2000}) {
            FMessage message(id);
            (void)message.setObject("Action", solo.get(), false);
            EXPECT_EQ(window->handleMessage(message), 1) << id;
        }
        EXPECT_EQ(controller.getEventModifiers() & UKeyCode::kShift, held);
    }
    controller.setModifier(UKeyCode::kShift, false);

    // The context menu: the group commands, the settings commands and the meter modes, in order.
    UContextMenu menu("Mixer", window);
    FMessage request(2005);
    (void)request.setObject("ContextMenu", &menu, false);
    EXPECT_EQ(window->handleMessage(request), 1);
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < menu.getMenu()->countItems(); ++i)
        if (!menu.getMenu()->getItem(i)->isSeparator() && menu.getMenu()->getItem(i)->getTag() != 0)
            tags.push_back(menu.getMenu()->getItem(i)->getTag());
    EXPECT_EQ(tags, (std::vector<int32_t>{5072, 5073, 5074, 5075, 5076, 5077, 5078, 5079, 8200, 8201}));
    // "VU-Meter Hold" switches the audio mixer's meter mode.
    FMessage hold(1002);
    (void)hold.setInt("Tag", PMixerDevice::kMeterHoldTag);
    EXPECT_EQ(studio.audio->handleMessage(hold), 1);
    EXPECT_EQ(studio.audio->getParameterValue(PMixerDevice::kMeterHoldTag), 1);

    // After the filter hides the audio channels the strips are numbered from 1 again, in order.
    for (int32_t bit = 0; bit < 4; ++bit)
        window->getControlStrip()->getFilterButton(bit)->setUserValue(0);
    settle();
    ASSERT_EQ(window->countStrips(), 20);
    for (int32_t i = 0; i < window->countStrips(); ++i) {
        auto* strip = fCast<PTrackMixerChannelStrip>(window->getStripAt(i));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getChannelNumber(), i);
        EXPECT_EQ(strip->getChannel(), studio.midi->getChannel(i));
    }
}

} // namespace
