// The transport's user interface on the headless window layer: the panel's parts, layouts, kept
// state, input commands and window factory; the time control's field editing, clipboard, drops,
// popup and text entry; the time display's panel names, set-up page,
// settings sections, format list and font fitting.
#include <gtest/gtest.h>

#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/scripteddialog.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/windowtestsupport.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/storage/fmemorystream.h"
#include "frame/values/uvalue.h"
#include "platform/registry/registry.h"
#include "transport/tgtransport.h"
#include "transport/ttimeobject.h"
#include "transport/ttransportdevice.h"
#include "transport/ui/ttimecontrol.h"
#include "transport/ui/ttimedisplay.h"
#include "transport/ui/ttimedisplaysetup.h"
#include "transport/ui/ttransporthost.h"
#include "transport/ui/ttransportviews.h"
#include "transport/ui/ttransportwindow.h"
#include "transport/ui/ttransportwindowfactory.h"

namespace {

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

class TransportUiTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        device = new TTransportDevice;
        device->setTransportControl(&transport);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        device->release();
    }
    TTransportWindow* openPanel()
    {
        auto* panel = new TTransportWindow(device);
        panel->show();
        return panel;
    }
    UController controller;
    TGTransport transport;
    TTransportDevice* device = nullptr;
};

TEST_F(TransportUiTest, PanelPartsAndLayouts)
{
    TTransportWindow* panel = openPanel();
    // Every part between the two end pieces.
    EXPECT_EQ(panel->getParts().size(), 8u);
    EXPECT_EQ(panel->getHeight(), TTransportWindow::kHeight);
    for (int32_t part = 0; part < 5; ++part)
        panel->setPartVisible(part, false);
    panel->setPartVisible(5, false); // the last visible part stays
    EXPECT_TRUE(panel->isPartVisible(5));
    EXPECT_EQ(panel->getParts().size(), 3u);

    panel->chooseMenuItem(7); // "Time Display Only"
    EXPECT_EQ(panel->getLayout(), 1);
    EXPECT_EQ(panel->getParts().size(), 1u);
    EXPECT_FALSE(panel->isPartVisible(5));
    panel->chooseMenuItem(1); // a part brings back the parts layout with that part alone
    EXPECT_LT(panel->getLayout(), 0);
    EXPECT_EQ(panel->getPartsWord(), 0x2);
    panel->chooseMenuItem(8); // "Show All"
    EXPECT_EQ(panel->getPartsWord(), 0x3F);
    const int32_t kept = panel->getPartsWord();
    panel->close();
    FDefaults* settings = FDefaultPool::get()->getSection("TransportWindow", 0, true);
    EXPECT_EQ(settings->getInt("Visible Parts"), kept);
}

TEST_F(TransportUiTest, AButtonLabelLongerThanItsButtonIsDrawnSmallerInsideIt)
{
    UDocWindow* window = open(URect(0, 0, 200, 100), "Buttons");
    window->setDeferDrawing(false);
    // As wide as the panel's five transport buttons; the German "Rewind" is twice as long as "Stop".
    const URect place(10, 10, 62, 34);
    for (const char* label : {"Zurückspulen", "Aufnahme", "Stop"}) {
        auto* button = new TTransportButton(place, nullptr, label, true, 0xffff00);
        window->addView(button);
        window->paint(true);
        auto pixel = [&](int32_t x, int32_t y) { return window->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; };
        for (int32_t y = place.top + 1; y < place.bottom - 1; ++y)
            for (int32_t x : {place.left + 1, place.right - 2})
                ASSERT_EQ(pixel(x, y), 0x3a3f46u) << label << " reaches the button's edge at " << x << ", " << y;
        window->removeView(button);
        button->release();
    }
}

TEST_F(TransportUiTest, PanelStateAndInputCommands)
{
    TTransportWindow* panel = openPanel();
    FMemoryStream foreign;
    ASSERT_TRUE(foreign.writeInt32(1234) && foreign.writeInt32(0x10000));
    foreign.rewind();
    EXPECT_FALSE(panel->readState(foreign));
    EXPECT_LT(panel->getLayout(), 0);
    FMemoryStream state;
    panel->setLayout(0);
    ASSERT_TRUE(panel->writeState(state));
    panel->showAll();
    state.rewind();
    EXPECT_TRUE(panel->readState(state));
    EXPECT_EQ(panel->getLayout(), 0);

    // "Input Left Locator" with the locators hidden: nothing to focus, yet consumed.
    auto* action = new GAction("Transport", "Input Left Locator");
    FMessage message(FMessageId::kActionExecute);
    message.setObject("Action", action, false);
    EXPECT_EQ(panel->getLeftLocatorControl(), nullptr);
    EXPECT_EQ(panel->handleMessage(message), 1);
    panel->showAll();
    EXPECT_NE(panel->getLeftLocatorControl(), nullptr);
    action->release();
}

TEST_F(TransportUiTest, TimeControlEditsFieldByField)
{
    TTimeValue* value = new TTimeValue(TTimeDomain(TTimeDomain::kSeconds, 1.0));
    value->setAbsolute(true);
    auto* control = new TTimeControl(URect(0, 0, 200, 24), value, "time");
    EXPECT_EQ(control->countFields(), 4);
    control->onFocusGained();
    ASSERT_TRUE(control->isFieldMode());
    EXPECT_EQ(control->getText(), "00:00:00.000");
    auto key = [&](uint8_t character, uint8_t code = 0) { control->onKeyDown(UKeyCode{character, code, 0}); };
    // Two digits fill a 2-digit field and move on; one digit in a 3-digit field stays.
    key('0');
    key('1');
    EXPECT_EQ(TTimeControl::getCurrentField(), 1);
    key(0, 13); // Right Arrow
    key('5');
    key('9');
    EXPECT_EQ(control->getText(), "01:00:59.000");
    key('7');
    EXPECT_EQ(control->getText(), "01:00:59.007");
    EXPECT_EQ(TTimeControl::getCurrentField(), 3);
    key(0, 1); // Back
    EXPECT_EQ(control->getText(), "01:00:59.000");
    key(0, 13);
    EXPECT_EQ(TTimeControl::getCurrentField(), 3); // the last field stays
    key(0, 4); // Return commits
    EXPECT_FALSE(control->isFieldMode());
    EXPECT_DOUBLE_EQ(value->getSeconds(), 3659.0);

    // Up Arrow on 59 seconds carries into the minutes.
    control->onFocusGained();
    key(0, 13);
    key(0, 13);
    key(0, 12);
    EXPECT_EQ(control->getText(), "01:01:00.000");
    // Esc leaves without committing what was typed.
    key('4');
    key(0, 6);
    EXPECT_DOUBLE_EQ(value->getSeconds(), 3660.0);

    // Two wheel messages of any distance step by exactly two.
    FMessage wheel("Wheel");
    wheel.setInt("Distance", 360);
    control->handleMessage(wheel);
    control->handleMessage(wheel);
    EXPECT_DOUBLE_EQ(value->getSeconds(), 3660.0 + 2 * 3600.0); // editing begins again on the hours
    control->release();
    value->release();
}

TEST_F(TransportUiTest, TimeDisplayNamesSectionsAndFormats)
{
    auto* first = new TimeDisplayDevice;
    auto* second = new TimeDisplayDevice;
    auto* third = new TimeDisplayDevice;
    EXPECT_EQ(first->getPanelName(), "Time Display");
    EXPECT_EQ(second->getPanelName(), "Time Display 2");
    EXPECT_EQ(third->getPanelName(), "Time Display 3");
    third->release();
    second->release();

    // Names the settings store cannot hold as a section are escaped, and stay apart.
    EXPECT_EQ(TimeDisplayDevice::sectionOf("Time Display"), "Time Display");
    EXPECT_EQ(TimeDisplayDevice::sectionOf("A/B\\C%"), "A%2FB%5CC%25");
    EXPECT_NE(TimeDisplayDevice::sectionOf("A/B"), TimeDisplayDevice::sectionOf("A%2FB"));

    // Defaults, then the samples format as list item 8.
    EXPECT_EQ(first->getTextColor(), 1);
    EXPECT_EQ(first->getBackColor(), 0);
    EXPECT_EQ(first->getTimeFormat(), transport.getDisplayDomain().getKind());
    auto* window = fCast<TimeDisplayWindow>(first->createEditor(0));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getWidth(), 300);
    EXPECT_EQ(window->getHeight(), 80);
    window->chooseFormat(8);
    EXPECT_EQ(first->getTimeFormat(), 10);
    EXPECT_EQ(TimeDisplayDevice::listIndexOf(10), 8);

    // A long text in a narrow window stops shrinking at size 11.
    window->setClientSize(UPoint(40, 80));
    window->setTime(seconds(3600.0 * 99));
    EXPECT_EQ(window->getFontSize(), 11);
    window->close();
    first->release();
}

TEST_F(TransportUiTest, TimeControlCopiesPastesAndTakesDroppedTimes)
{
    TTimeValue* source = new TTimeValue(TTimeDomain(TTimeDomain::kSeconds, 1.0));
    TTimeValue* target = new TTimeValue(TTimeDomain(TTimeDomain::kSeconds, 1.0));
    source->setTime(seconds(42.0));
    auto* from = new TTimeControl(URect(0, 0, 200, 24), source, "from");
    auto* to = new TTimeControl(URect(0, 0, 200, 24), target, "to");
    auto ctrlKey = [](TTimeControl* control, uint8_t character) {
        control->onKeyDown(UKeyCode{character, 0, UKeyCode::kCtrl});
    };
    from->onFocusGained();
    ctrlKey(from, 'c');
    to->onFocusGained();
    ctrlKey(to, 'v');
    EXPECT_DOUBLE_EQ(target->getSeconds(), 42.0);
    EXPECT_EQ(to->getText(), "00:00:42.000"); // the edit text follows the pasted time
    to->endEditing(false);
    EXPECT_DOUBLE_EQ(target->getSeconds(), 42.0);

    // A drag carrying a time is accepted and dropped; one without is refused.
    FRef<UDragPack> withTime = FRef<UDragPack>::adopt(new UDragPack(new TTimeObject(seconds(7.0)), from, 0));
    FRef<UDragPack> withPoint = FRef<UDragPack>::adopt(new UDragPack(new UPoint(1, 2), from, 0));
    EXPECT_FALSE(to->onDragEnter(withPoint.get(), UPoint()));
    EXPECT_TRUE(to->onDragEnter(withTime.get(), UPoint()));
    EXPECT_TRUE(to->onDrop(UPoint(), withTime.get()));
    EXPECT_DOUBLE_EQ(target->getSeconds(), 7.0);
    from->release();
    to->release();
    source->release();
    target->release();
}

TEST_F(TransportUiTest, TimeControlPopupAddsAndSubtractsATypedTime)
{
    TTimeValue* value = new TTimeValue(TTimeDomain(TTimeDomain::kSeconds, 1.0));
    value->setAbsolute(true);
    value->setTime(seconds(100.0));
    auto* control = new TTimeControl(URect(0, 0, 200, 24), value, "time");
    IdleScript script(200);
    controller.addIdleListener(&script);
    // In the popup: 5 typed into the seconds, then Return.
    auto typeFiveSeconds = [&] {
        UModalDialog* popup = TTimeControl::getPopup();
        ASSERT_TRUE(popup);
        auto* typed = fCast<TTimeControl>(popup->checkFocusView());
        ASSERT_TRUE(typed);
        typed->onFocusGained();
        typed->selectField(2);
        typed->onKeyDown(UKeyCode{'5', 0, 0});
        typed->onKeyDown(UKeyCode{0, 4, 0});
    };
    control->onFocusGained();
    const struct {
        uint8_t key;
        double expected;
    } cases[] = {{35, 105.0}, {37, 95.0}}; // keypad + and keypad -
    for (const auto& step : cases) {
        script.steps.push_back(typeFiveSeconds);
        script.turns = 0;
        control->onKeyDown(UKeyCode{0, step.key, 0});
        EXPECT_EQ(TTimeControl::getPopup(), nullptr);
        EXPECT_DOUBLE_EQ(value->getSeconds(), step.expected);
        value->setTime(seconds(100.0));
    }
    controller.removeIdleListener(&script);
    control->endEditing(false);
    control->release();
    value->release();
}

TEST_F(TransportUiTest, TimeControlEntersAOneFieldTimeAsText)
{
    UDocWindow* window = open(URect(0, 0, 300, 100), "host");
    TTimeValue* value = new TTimeValue(TTimeDomain(TTimeDomain::kSamples, 1.0));
    value->setAbsolute(true);
    auto* control = new TTimeControl(URect(0, 0, 200, 24), value, "samples");
    window->addView(control);
    control->onFocusGained(); // one field: the text editor, not field mode
    EXPECT_FALSE(control->isFieldMode());
    ASSERT_TRUE(control->isTextEntryOpen());
    EXPECT_TRUE(control->onKeyUp(UKeyCode{'1', 0, 0}));
    UTextEditCell* cell = control->getTextEntry();
    control->openTextEntry(); // already open: the same editor
    EXPECT_EQ(control->getTextEntry(), cell);
    cell->setText("1234");
    EXPECT_DOUBLE_EQ(value->getTime().getValue(), 0.0); // nothing reaches the value while typing
    control->onFocusLost();
    EXPECT_FALSE(control->isTextEntryOpen());
    EXPECT_DOUBLE_EQ(value->getTime().getValue(), 1234.0);
    value->release();
    window->close();
}

TEST_F(TransportUiTest, TimeDisplaySetupPageShowsAndAppliesTheSettings)
{
    auto* device = new TimeDisplayDevice;
    device->setTimeFormat(10);
    auto* page = fCast<TimeDisplaySetupView>(device->createEditor(101));
    ASSERT_TRUE(page);
    EXPECT_EQ(device->createEditor(7), nullptr);
    EXPECT_EQ(page->getTextColorMenu()->getValueObject()->getValue(), 1);
    EXPECT_EQ(page->getBackColorMenu()->getValueObject()->getValue(), 0);
    EXPECT_EQ(page->getFormatMenu()->getValueObject()->getValue(), 8); // samples is list item 8
    EXPECT_EQ(page->getFormatMenu()->getMenu()->countItems(), TimeDisplayDevice::kFormatCount);

    page->getTextColorMenu()->getValueObject()->setValue(12);
    page->getBackColorMenu()->getValueObject()->setValue(18);
    page->getFormatMenu()->getValueObject()->setValue(3);
    EXPECT_EQ(device->getTextColor(), 1); // nothing is stored before "Apply"
    FMessage apply("Apply");
    EXPECT_EQ(page->handleMessage(apply), 1);
    EXPECT_EQ(device->getTextColor(), 12);
    EXPECT_EQ(device->getBackColor(), 18);
    EXPECT_EQ(device->getTimeFormat(), 3);
    page->getFormatMenu()->getValueObject()->setValue(8);
    page->handleMessage(apply);
    EXPECT_EQ(device->getTimeFormat(), 10);

    // The page outlives a deleted device without touching it.
    device->release();
    EXPECT_EQ(page->handleMessage(apply), 1);
    page->release();
}

TEST_F(TransportUiTest, PanelWindowFactoryAndDefaultPlace)
{
    TTransportWindowFactory& factory = TTransportWindowFactory::get();
    UWindow* opened = factory.createWindow(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(factory.ownsWindow(opened));
    EXPECT_EQ(factory.createWindow(nullptr), opened); // the open panel, not a second one
    auto* display = new TimeDisplayDevice;
    auto* other = fCast<UWindow>(display->createEditor(0));
    EXPECT_FALSE(factory.ownsWindow(other));
    other->close();
    display->release();
    opened->close();

    FDefaults* section = FDefaultPool::get()->getSection("TransportWindow", 0, true);
    ASSERT_TRUE(section);
    section->setObject("Location", new UPoint(5, 6));
    EXPECT_TRUE(initTransportWindowDefaults());
    auto* kept = fCast<UPoint>(section->getObject("Location", "UPoint"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, 5); // a stored place is kept
    section->setObject("Location", nullptr);
    EXPECT_TRUE(initTransportWindowDefaults());
    EXPECT_TRUE(section->getObject("Location", "UPoint"));
}

} // namespace

namespace {

TEST_F(TransportUiTest, MenuSwitchesAreCheckedThroughTheCommandTheyAreBoundTo)
{
    // The menu bar's switch items carry their command as receiver and a plain number as data,
    // as the program's Transport menu builds them; opening the menu marks them.
    GCommandManager& commands = GCommandManager::get();
    GCommand* prePost = commands.findCommand("Transport", "Use Pre/Post-Roll");
    if (!prePost)
        prePost = commands.newCommand("Transport", "Use Pre/Post-Roll", nullptr);
    GCommand* other = commands.findCommand("Transport", "Metronome On");
    if (!other)
        other = commands.newCommand("Transport", "Metronome On", nullptr);
    auto* bar = new UMenuBar;
    auto* menu = new UMenu("Transport", 0);
    UMenuItem* bound = menu->addItem("Use Pre/Post-Roll", 4039, prePost, nullptr, 1);
    UMenuItem* foreign = menu->addItem("Metronome On", 4040, other, nullptr, 1);
    bar->addMenu(menu);
    controller.setMenuBar(bar);
    TTransportHost::get().setMenuCheck(4039, "Use Pre/Post-Roll", true);
    TTransportHost::get().setMenuCheck(4040, "Use Pre/Post-Roll", true);
    EXPECT_TRUE(bound->isChecked());
    EXPECT_FALSE(foreign->isChecked()) << "an item bound to another command keeps its mark";
    controller.setMenuBar(nullptr);
    bar->release();
}

TEST(TransportStartUp, RegistersTheDeviceKeysPreferencesAndDefaults)
{
    platform::Registry::get().reset();
    FDefaultPool pool;
    pool.open("Defaults", "Transport Start-up Tests", 1);
    FDefaultPool::setGlobal(&pool);
    GCommandManager manager; // the global manager while it lives
    ASSERT_EQ(TTransportDevice::get(), nullptr);
    ASSERT_TRUE(initTransportDevice());
    TTransportDevice* device = TTransportDevice::get();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(PStudio::getInstance().findDevice("Transport"), device);
    struct Key {
        const char* name;
        UKeyCode key;
    } keys[] = {{"StartStop", UKeyCode{0, 7, 0}}, {"Start", UKeyCode{0, 19, 0}}, {"Stop", UKeyCode{0, 24, 0}},
                {"Cycle", UKeyCode{0, 39, 0}}, {"Record", UKeyCode{0, 34, 0}},
                {"Nudge Down", UKeyCode{0, 37, UKeyCode::kCtrl}}};
    for (const Key& key : keys)
        EXPECT_TRUE(manager.getShortcut("Transport", key.name).isEqual(key.key)) << key.name;
    EXPECT_NE(GPreferenceManager::getInstance().find("Transport", "Deactivate Punch In on Stop"), nullptr);
    EXPECT_EQ(TTransportDevice::getSettings()->getInt("RecordFromLeftLoc"), 1);
    EXPECT_TRUE(exitTransportDevice());
    PStudio::getInstance().removeDevice(device);
    TTransportDevice::setHost(nullptr);
    FDefaultPool::setGlobal(nullptr);
}

} // namespace
