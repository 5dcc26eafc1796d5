// Keys from the queue to the program: translation of key symbols, the order of the receivers, the
// modal windows where keys end, keys of foreign windows and of native text edits.
#include <gtest/gtest.h>

#include "controllertestsupport.h"
#include "frame/gui/core/ukeytable.h"

namespace {

TEST(KeyTranslation, KeySymbolsGiveCharactersAndCodes)
{
    struct Case {
        uint32_t keySym;
        bool translate;
        bool result;
        uint8_t character, code;
    } cases[] = {
        {'a', true, true, 'a', 0},             // a letter: its character only
        {'a', false, false, 0, 0},             // typing into a native edit: nothing
        {0xff51, false, true, 0, 11},          // left arrow even then
        {0xff0d, true, true, 13, 4},           // return
        {0xff8d, true, true, 13, 19},          // keypad enter
        {0xffb5, true, true, 0, 29},           // keypad 5, Num Lock on
        {0xff9d, true, true, 0, 29},           // keypad 5, Num Lock off
        {0xff9f, true, true, 0, 38},           // keypad delete: the decimal point
        {0xffab, true, true, '+', 35},         // keypad plus
        {0xffaf, true, true, '/', 39},         // keypad divide
        {0xffc9, true, true, 0, 51},           // F12
        {0xffe1, true, true, 0, 54},           // shift
        {0xffe4, true, true, 0, 55},           // right control
        {0xff67, true, true, 0, 58},           // context menu key
        {0xffe5, true, false, 0, 0},           // Caps Lock is never a key
        {0xfe03, true, false, 0, 0},           // unknown: nothing
    };
    for (const Case& c : cases) {
        uint8_t character = 1, code = 1;
        EXPECT_EQ(UKeyTable::translate(c.keySym, c.translate, character, code), c.result) << std::hex << c.keySym;
        EXPECT_EQ(character, c.character) << std::hex << c.keySym;
        EXPECT_EQ(code, c.code) << std::hex << c.keySym;
    }
    EXPECT_EQ(UKeyTable::keySymFor(29), 0xffb5u); // the first entry wins
    EXPECT_EQ(UKeyTable::keySymFor(3), 0u);
}

struct KeyRouting : ControllerFixture, ::testing::Test {
    LoggingWindow* document = new LoggingWindow(&log, URect(0, 0, 100, 100), "normal");
    LoggingWindow* field = new LoggingWindow(&log, URect(10, 10, 50, 50), "focus");
    LoggingWindow* dialog = new LoggingWindow(&log, URect(200, 0, 300, 100), "modal");
    LoggingWindow* fullScreen = new LoggingWindow(&log, URect(0, 0, 1000, 1000), "full");

    KeyRouting()
    {
        document->addView(field);
        field->setWantsFocus(true);
        controller.setFocusView(field);
        site.front = document;
        site.fullScreen = fullScreen;
        log.clear();
    }
    ~KeyRouting() override
    {
        for (LoggingWindow* window : {document, dialog, fullScreen}) {
            controller.forgetView(window);
            window->release();
        }
    }
    // Presses the key 'x' and says who saw it.
    std::vector<std::string> route(bool* handled = nullptr)
    {
        log.clear();
        UKeyCode key;
        key.character = 'x';
        const bool result = controller.onKeyDown(key);
        if (handled)
            *handled = result;
        return log;
    }
};

TEST_F(KeyRouting, ReceiversInTurnUntilOneTakesTheKey)
{
    site.modal.push_back(dialog); // a modal window in front, but no modal loop or modal window set
    const std::vector<std::string> all = {"key focus 0", "key modal 0", "key normal 0", "menu", "key full 0", "app"};
    // Whichever receiver takes it ends the routing with true; nobody taking it gives false.
    for (size_t taker = 0; taker <= all.size(); ++taker) {
        field->takesKeys = taker == 0;
        dialog->takesKeys = taker == 1;
        document->takesKeys = taker == 2;
        site.menuTakes = taker == 3;
        fullScreen->takesKeys = taker == 4;
        site.appTakes = taker == 5;
        bool handled = false;
        const std::vector<std::string> seen = route(&handled);
        const size_t count = std::min(taker + 1, all.size());
        EXPECT_EQ(seen, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(count))) << taker;
        EXPECT_EQ(handled, taker < all.size()) << taker;
    }
}

TEST_F(KeyRouting, KeysEndAtTheModalWindow)
{
    // A window made modal without a loop (a progress window); it takes the focus away.
    controller.beginModalWindow(dialog);
    EXPECT_EQ(controller.getFocusView(), nullptr);
    bool handled = false;
    EXPECT_EQ(route(&handled), (std::vector<std::string>{"key modal 0"}));
    EXPECT_TRUE(handled);
    controller.endModalWindow(dialog);
    EXPECT_EQ(route().back(), "app");

    // A modal dialog with its loop: the key ends there too.
    std::vector<std::string> seenInLoop;
    queue.setProcedure([&](const UNativeMessage& m) {
        if (m.kind == UNativeMessage::kOther) {
            seenInLoop = route(&handled);
            controller.endModal(dialog);
        }
    });
    queue.post(message(UNativeMessage::kOther));
    controller.runModal(dialog);
    EXPECT_EQ(seenInLoop, (std::vector<std::string>{"key modal 0"}));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(site.modal.empty());
    EXPECT_FALSE(controller.isModalLoopRunning());
}

TEST_F(KeyRouting, KeyMessagesBecomeFrameworkKeys)
{
    // Shift alone: code 54 without its own modifier; the event modifiers show it held.
    feed(key(UNativeMessage::kKeyDown, 0xffe1, document));
    EXPECT_EQ(log.front(), "key focus 54");
    EXPECT_EQ(controller.getEventModifiers(), 1);
    log.clear();
    feed(key(UNativeMessage::kKeyUp, 0xffe1, document));
    EXPECT_EQ(log, (std::vector<std::string>{"up focus", "up normal"}));
    EXPECT_EQ(controller.getEventModifiers(), 0);

    // Nobody took those keys: native controls see them.
    EXPECT_EQ(dispatched.size(), 2u);
    // ... unless a view holds the mouse.
    controller.setMouseCaptured(true);
    feed(key(UNativeMessage::kKeyDown, 'q', document));
    EXPECT_EQ(dispatched.size(), 2u);
    controller.setMouseCaptured(false);

    // A plug-in's own window: its keys go there natively and never reach the views.
    log.clear();
    feed(key(UNativeMessage::kKeyDown, 'q', nullptr));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatched.size(), 3u);

    // A native text edit has the focus: typing goes to it, arrows still travel as keys.
    controller.setCharacterTranslation(false);
    feed(key(UNativeMessage::kKeyDown, 'q', document));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatched.size(), 4u);
    feed(key(UNativeMessage::kKeyDown, 0xff52, document));
    EXPECT_EQ(log.front(), "key focus 12");
}

TEST_F(KeyRouting, FocusKeysComeSecond)
{
    auto* second = new LoggingWindow(&log, URect(60, 10, 90, 50), "second");
    second->setWantsFocus(true);
    document->addView(second);
    UKeyCode tab;
    tab.code = UKeys::kTab;
    log.clear();
    EXPECT_TRUE(controller.onKeyDown(tab));
    EXPECT_EQ(controller.getFocusView(), second);
    EXPECT_EQ(log, (std::vector<std::string>{"key focus 2"})); // nobody behind the focus keys saw it
    EXPECT_TRUE(controller.onKeyDown(tab)); // the last one wraps to the first
    EXPECT_EQ(controller.getFocusView(), field);
    tab.modifiers = UKeyCode::kCtrl; // Ctrl+Tab is not a focus key
    EXPECT_FALSE(controller.handleFocusKeys(tab));

    // A text edit inside a list: a page key the edit does not take goes to the list first.
    controller.setTextEditView(second);
    controller.setFocusView(second);
    UKeyCode page;
    page.code = UKeys::kPageDown;
    document->takesKeys = true;
    log.clear();
    EXPECT_TRUE(controller.onKeyDown(page));
    EXPECT_EQ(log, (std::vector<std::string>{"key second 16", "key normal 16"}));
    controller.setTextEditView(nullptr);
}

} // namespace

namespace {

TEST_F(KeyRouting, WaitingForAKeyUpSwallowsItsAutoRepeat)
{
    UKeyCode a;
    a.character = 'a';
    EXPECT_FALSE(controller.waitForKeyUp(a)); // not held
    feed(key(UNativeMessage::kKeyDown, 'a', document));
    log.clear();
    // Two repeats and another key wait in the queue; the release comes while waiting.
    queue.post(key(UNativeMessage::kKeyDown, 'a', document));
    queue.post(key(UNativeMessage::kKeyDown, 'a', document));
    queue.post(key(UNativeMessage::kKeyDown, 0xff51, document));
    struct Releaser : CmObject {
        KeyRouting* f;
        explicit Releaser(KeyRouting* fixture) : f(fixture) {}
        int32_t handleMessage(FMessage&) override
        {
            f->clock += 10;
            if (!f->queue.hasMessage())
                f->queue.post(key(UNativeMessage::kKeyUp, 'a', f->document));
            return 1;
        }
    } releaser(this);
    controller.addIdleListener(&releaser);
    EXPECT_TRUE(controller.waitForKeyUp(a));
    controller.removeIdleListener(&releaser);
    // The repeats of 'a' reached nobody; the other key and the release went their usual ways.
    EXPECT_EQ(log, (std::vector<std::string>{"key focus 11", "key normal 11", "menu", "key full 11", "app",
                                             "up focus", "up normal"}));
}

TEST_F(KeyRouting, TheFocusSleepsWhileTheApplicationIsInactive)
{
    EXPECT_TRUE(UController::isAppActive());
    controller.setAppActive(false);
    EXPECT_FALSE(UController::isAppActive());
    EXPECT_EQ(controller.getFocusView(), nullptr);
    controller.setAppActive(true);
    EXPECT_EQ(controller.getFocusView(), field);
    // A view destroyed while the focus sleeps is not woken.
    controller.setAppActive(false);
    controller.forgetView(field);
    controller.setAppActive(true);
    EXPECT_EQ(controller.getFocusView(), nullptr);
}

} // namespace
