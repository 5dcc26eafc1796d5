// Windows: document windows open, close with a veto, close what they own, activate, answer
// messages and keep their state in attributes, streams and preferences.
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowstate.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "windowtestsupport.h"

using Window = WindowTest;

TEST_F(Window, DocumentWindowOpensInTheNormalPlaneWithDefaults)
{
    auto* window = new UDocWindow(URect(), 0x1, "empty");
    UPoint where, size;
    window->getPosition(where);
    window->getClientSize(size);
    EXPECT_EQ(where.x, 50);
    EXPECT_EQ(where.y, 50);
    EXPECT_EQ(size.x, 450);
    EXPECT_EQ(size.y, 350);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isDrawingDeferred());
    EXPECT_TRUE(desktop->getNormalPlane()->hasWindow(window));
    // Its ground is the scheme's window colour, unless it keeps the brush it was made with.
    const UColor windowBack = UScheme::getDefaultScheme()->getColor(UScheme::findColorIndex("windowback"));
    EXPECT_TRUE(window->getBackgroundBrush().getColor().isEqual(windowBack));
    RecordingController controller;
    window->setController(&controller);
    EXPECT_TRUE(window->show());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(controller.saw("Before Open"));
    EXPECT_TRUE(controller.saw("On Activate"));
    window->setController(nullptr);
    auto* keeping = new UDocWindow(URect(0, 0, 100, 100), UWindow::kKeepBrush, "keeps");
    EXPECT_TRUE(keeping->getBackgroundBrush().getColor().isEqual(UBrush().getColor()));
    keeping->close();
}

TEST_F(Window, CloseRequestHonoursTheControllersVeto)
{
    UDocWindow* window = open(URect(0, 0, 200, 100), "doc");
    RecordingController controller;
    window->setController(&controller);
    controller.closeAnswer = -1;
    EXPECT_FALSE(window->onCloseRequest());
    EXPECT_TRUE(desktop->getNormalPlane()->hasWindow(window));
    EXPECT_FALSE(controller.saw("Before Close"));

    controller.closeAnswer = 1;
    window->retain(); // keep it readable after the close
    EXPECT_TRUE(window->onCloseRequest());
    EXPECT_FALSE(desktop->getNormalPlane()->hasWindow(window));
    EXPECT_TRUE(controller.saw("Before Close"));
    window->setController(nullptr);
    window->release();
}

TEST_F(Window, ClosingClosesOwnedWindowsFirstAndAnOwnedVetoKeepsAllOpen)
{
    UDocWindow* owner = open(URect(0, 0, 200, 100), "owner");
    UDocWindow* first = open(URect(0, 0, 100, 100), "first");
    UDocWindow* second = open(URect(0, 0, 100, 100), "second");
    owner->addChildWindow(first);
    owner->addChildWindow(second);
    EXPECT_EQ(first->getOwnerWindow(), owner);
    RecordingController firstController, secondController;
    first->setController(&firstController);
    second->setController(&secondController);

    secondController.closeAnswer = -1;
    EXPECT_FALSE(owner->onCloseRequest());
    EXPECT_EQ(desktop->countWindows(), 2); // the first one agreed and closed; the rest stay
    EXPECT_EQ(owner->getChildWindows(), (std::vector<UWindow*>{second}));

    owner->close(); // never refused: owned windows close with it
    EXPECT_TRUE(secondController.saw("Before Close"));
    EXPECT_EQ(desktop->countWindows(), 0);
}

TEST_F(Window, MessagesReachTheController)
{
    UDocWindow* window = open(URect(0, 0, 200, 100), "doc");
    RecordingController controller;
    window->setController(&controller);
    FMessage compare("ModelCompare");
    EXPECT_EQ(window->handleMessage(compare), 0);
    EXPECT_TRUE(controller.saw("ModelCompare"));
    FMessage activate("Activate");
    EXPECT_EQ(window->handleMessage(activate), 1);
    window->setController(nullptr);
}

TEST_F(Window, StateRoundTripsThroughAttributesAndStream)
{
    UDocWindow* window = open(URect(100, 80, 400, 300), "doc");
    window->setPosition(UPoint(120, 90));
    window->setClientSize(UPoint(320, 240));
    EXPECT_TRUE(window->maximize(true));

    FAttributes attributes;
    EXPECT_TRUE(window->store(attributes));
    FMemoryStream stream;
    EXPECT_TRUE(window->writeState(stream));
    EXPECT_EQ(stream.getPosition(), 20);

    UDocWindow* copy = open(URect(10, 10, 200, 200), "copy");
    EXPECT_TRUE(copy->restore(attributes));
    EXPECT_TRUE(copy->isMaximized());
    UPoint where, size;
    copy->getPosition(where);
    copy->getClientSize(size);
    EXPECT_EQ(where.x, 120);
    EXPECT_EQ(size.x, 320);

    UDocWindow* fromStream = open(URect(10, 10, 200, 200), "stream");
    stream.rewind();
    EXPECT_TRUE(fromStream->readState(stream));
    fromStream->getClientSize(size);
    EXPECT_TRUE(fromStream->isMaximized());
    EXPECT_EQ(size.y, 240);

    // A short record is refused and changes nothing.
    FMemoryStream shortRecord;
    EXPECT_TRUE(shortRecord.writeInt32(1));
    shortRecord.rewind();
    UDocWindow* untouched = open(URect(10, 10, 200, 200), "untouched");
    EXPECT_FALSE(untouched->readState(shortRecord));
    untouched->getPosition(where);
    EXPECT_EQ(where.x, 10);
}

TEST_F(Window, WindowWithoutMinimiseBoxIsNeverRestoredMinimised)
{
    FAttributes attributes;
    attributes.setInt64("Minimized", 1);
    UDocWindow* window = open(URect(10, 10, 200, 200), "doc", 0x1);
    window->restore(attributes);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Window, ReopenedWindowGetsTheSizeAndPlaceItHadWhenClosed)
{
    UDocWindow* window = open(URect(10, 10, 200, 200), "doc", 0x1 | 0x1000 | 0x2000);
    window->setPosition(UPoint(70, 60));
    window->setClientSize(UPoint(300, 150));
    window->close();

    auto* again = new UDocWindow(URect(10, 10, 200, 200), 0x1 | 0x1000 | 0x2000, "doc");
    EXPECT_TRUE(again->show());
    UPoint where, size;
    again->getPosition(where);
    again->getClientSize(size);
    EXPECT_EQ(where.x, 70);
    EXPECT_EQ(where.y, 60);
    EXPECT_EQ(size.x, 300);
    EXPECT_EQ(size.y, 150);

    // Showing again after hiding does not apply the stored place again.
    again->setPosition(UPoint(90, 90));
    again->hide();
    again->show();
    again->getPosition(where);
    EXPECT_EQ(where.x, 90);
}

TEST(WindowState, StoredKindsOutsideTheKnownOnesMeanDocumentWindow)
{
    const struct {
        int32_t stored, kind;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {0, 1}, {4, 1}, {6, 1}, {-7, 1}, {0x7fffffff, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(UWindowState::checkedKind(c.stored), c.kind) << c.stored;
}

namespace {
struct KeyBaseView : UBaseView {
    std::vector<int> keys;
    KeyBaseView() : UBaseView(URect(0, 0, 100, 100), 0, "keys") {}
    bool onKeyDown(const UKeyCode& key) override
    {
        keys.push_back(key.code * 16 + key.modifiers);
        return true;
    }
};
} // namespace

TEST_F(Window, KeysGoToTheBaseViewAndF1IsTheHelpKey)
{
    UDocWindow* window = open(URect(0, 0, 100, 100), "doc");
    auto* base = new KeyBaseView;
    window->addView(base);
    const struct {
        uint8_t code, modifiers;
        bool reaches;
    } cases[] = {
        {40, 0, false},                                                   // F1: help
        {40, UKeyCode::kShift | UKeyCode::kAlt | UKeyCode::kCtrl, false}, // F1 with all three: help
        {40, UKeyCode::kShift, true},                                     // F1 with Shift alone
        {5, 0, true},
    };
    for (const auto& c : cases) {
        base->keys.clear();
        UKeyCode key;
        key.code = c.code;
        key.modifiers = c.modifiers;
        EXPECT_TRUE(window->onKeyDown(key));
        EXPECT_EQ(base->keys.size(), c.reaches ? 1u : 0u) << int(c.code) << "/" << int(c.modifiers);
    }
}

namespace {
struct PressView : UView {
    int presses = 0;
    PressView() : UView(URect(0, 0, 50, 50), "press") {}
    bool onMouseDown(const UPoint&) override
    {
        ++presses;
        return true;
    }
};
} // namespace

TEST_F(Window, PressesReachTheViewsUnlessTheMouseIsHeldElsewhere)
{
    UController controller;
    UDocWindow* window = open(URect(0, 0, 100, 100), "doc");
    auto* view = new PressView;
    window->addView(view);
    EXPECT_TRUE(window->onMouseDown(UPoint(10, 10)));
    EXPECT_EQ(view->presses, 1);
    EXPECT_FALSE(controller.isMouseCaptured());

    controller.setMouseCaptured(true);
    EXPECT_FALSE(window->onMouseDown(UPoint(10, 10)));
    EXPECT_EQ(view->presses, 1);
    EXPECT_TRUE(controller.isMouseCaptured()); // left as it was
    controller.setMouseCaptured(false);
}
