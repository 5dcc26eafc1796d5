// The base view: the window kinds it is put into, the kind stored per class, leaving a window with
// its place, the "Always on Top" switch, and the context menu.
#include "frame/gui/core/ubaseview.h"
#include "windowtestsupport.h"

namespace {
// Stands in for the floating panel of the control classes.
struct TestPanel : UDocWindow {
    TestPanel(const URect& r, int32_t style, const char* name) : UDocWindow(r, style, name) {}
};

class BaseView : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UBaseView::setWindowMaker(UBaseView::kPanel, [](const URect& r, int32_t style, const char* name) -> UWindow* {
            return new TestPanel(r, style, name);
        });
        view = new UBaseView(URect(0, 0, 200, 100), 0x1 | 0x4 | 0x8, "Mixer");
    }
    void TearDown() override
    {
        view->restoreState(UBaseView::kNoWindow, false);
        view->release();
        UBaseView::setWindowMaker(UBaseView::kPanel, nullptr);
        WindowTest::TearDown();
    }
    UWindow* windowOf() { return view->getWindowIfBase(); }
    int32_t storedKind()
    {
        int32_t kind = -1;
        pool_.findInt("UBaseView", "State", &kind);
        return kind;
    }
    UBaseView* view = nullptr;
};
} // namespace

TEST_F(BaseView, FirstStoredKindOpensACentredDocumentWindow)
{
    EXPECT_TRUE(view->restoreState(UBaseView::kStoredKind, false));
    UWindow* window = windowOf();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKindOf("UDocWindow"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->getFlags(), UBaseView::kDocWindow);
    EXPECT_EQ(storedKind(), UBaseView::kDocWindow);
    // Centred in the 800 by 600 frame client area: the window is 208 by 128.
    EXPECT_EQ(window->getSize().left, 296);
    EXPECT_EQ(window->getSize().top, 236);
    UPoint size;
    view->getContentSize(size);
    EXPECT_EQ(size.x, 200);
    EXPECT_EQ(desktop->getFrontNormalWindow(), window);
}

TEST_F(BaseView, StoredKindOutsideTheKnownOnesOpensADocumentWindow)
{
    for (const int32_t stored : {4, 7, -1}) {
        pool_.setInt("UBaseView", "State", stored);
        EXPECT_TRUE(view->restoreState(UBaseView::kStoredKind, false));
        ASSERT_NE(windowOf(), nullptr) << stored;
        EXPECT_TRUE(windowOf()->isKindOf("UDocWindow"));
        EXPECT_EQ(view->getFlags(), UBaseView::kDocWindow);
    }
    EXPECT_EQ(desktop->countWindows(), 1); // each restore replaced the previous window
}

TEST_F(BaseView, LeavingAWindowKeepsItsPlaceForTheNextOne)
{
    view->restoreState(UBaseView::kDocWindow, false);
    view->setPosition(UPoint(70, 40));
    view->restoreState(UBaseView::kNoWindow, false);
    EXPECT_EQ(windowOf(), nullptr);
    EXPECT_EQ(desktop->countWindows(), 0);
    EXPECT_EQ(view->getSize().left, 70);
    EXPECT_EQ(view->getSize().top, 40);
    EXPECT_EQ(view->getSize().getWidth(), 200);

    view->restoreState(UBaseView::kDocWindow, false);
    UPoint where;
    view->getPosition(where);
    EXPECT_EQ(where.x, 70);
    EXPECT_EQ(where.y, 40);
}

TEST_F(BaseView, AlwaysOnTopSwitchesBetweenDocumentWindowAndPanel)
{
    FMessage menu(2005);
    view->restoreState(UBaseView::kDocWindow, false);
    EXPECT_EQ(view->handleMessage(menu), 0); // offered only after a stored-kind restore
    view->restoreState(UBaseView::kStoredKind, false);
    EXPECT_EQ(view->handleMessage(menu), 2);

    view->setPosition(UPoint(60, 50));
    FMessage item(1002);
    item.setInt("Tag", UBaseView::kAlwaysOnTopTag);
    EXPECT_EQ(view->handleMessage(item), 1);
    ASSERT_NE(windowOf(), nullptr);
    EXPECT_NE(dynamic_cast<TestPanel*>(windowOf()), nullptr);
    EXPECT_EQ(view->getFlags(), UBaseView::kPanel);
    EXPECT_EQ(storedKind(), UBaseView::kPanel);
    UPoint where, size;
    view->getPosition(where);
    view->getContentSize(size);
    EXPECT_EQ(where.x, 60);
    EXPECT_EQ(where.y, 50);
    EXPECT_EQ(size.x, 200);

    // The next stored-kind restore of the class opens a panel.
    view->restoreState(UBaseView::kNoWindow, false);
    view->restoreState(UBaseView::kStoredKind, false);
    EXPECT_NE(dynamic_cast<TestPanel*>(windowOf()), nullptr);
    EXPECT_EQ(view->handleMessage(item), 1);
    EXPECT_EQ(dynamic_cast<TestPanel*>(windowOf()), nullptr);

    FMessage other(1002);
    other.setInt("Tag", 5);
    EXPECT_EQ(view->handleMessage(other), 0);
}

TEST_F(BaseView, KindsWithoutAWindowClassLeaveTheViewWhereItIs)
{
    view->restoreState(UBaseView::kDocWindow, false);
    UWindow* window = windowOf();
    EXPECT_FALSE(view->restoreState(UBaseView::kDialog, false));
    EXPECT_EQ(windowOf(), window);
    EXPECT_EQ(view->getFlags(), UBaseView::kDocWindow);
}

TEST_F(BaseView, ClosingTheWindowOnRequestKeepsTheView)
{
    view->restoreState(UBaseView::kDocWindow, false);
    RecordingController controller;
    view->setController(&controller);
    windowOf()->setController(&controller);
    EXPECT_TRUE(windowOf()->onCloseRequest());
    EXPECT_EQ(desktop->countWindows(), 0);
    EXPECT_TRUE(controller.saw("Before Close"));
    EXPECT_EQ(view->getRetainCount(), 1); // only ours is left
    view->setController(nullptr);
}
