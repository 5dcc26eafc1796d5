// Matrix views in a headless window: row counts and the kept selection, selection by clicks with
// Shift and Ctrl and by dragging, keyboard navigation, and 10,000 rows scrolled by wheel and page
// keys showing the right rows; a view made by class name let go of before it has columns.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "collect/cmbitset.h"
#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/uselectallnoneview.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"
#include "platform/draw/drawsurface.h"

namespace {

constexpr int32_t kRowHeight = 20;

uint32_t rowColour(int32_t row) { return (static_cast<uint32_t>(row + 1) * 2654435761u >> 8) & 0xFFFFFF; }

// Cells filled with their row's colour; notes the cells it was asked to edit.
struct ColourRows : UMatrixDef {
    std::vector<std::pair<int32_t, int32_t>> edits;
    bool drawCell(UDrawPort& port, const URect& cell, int32_t, int32_t row) override
    {
        port.setBrush(UBrush(UColor(rowColour(row))));
        port.fillRect(cell);
        return true;
    }
    bool editCell(const URect&, int32_t column, int32_t row, bool) override
    {
        edits.emplace_back(column, row);
        return false;
    }
};

// Modifier keys held as the test says.
struct HeldKeys : UMessageQueue {
    int32_t modifiers = 0;
    HeldKeys() : UMessageQueue([] { return int64_t(0); }) {}
    int32_t getModifiersNow() const override { return modifiers; }
};

// Moves the pointer (client coordinates) one point per idle step with the left button held.
struct PointerScript : CmObject {
    UController& controller;
    UView& view;
    std::deque<UPoint> path;
    PointerScript(UController& c, UView& v) : controller(c), view(v) { controller.addIdleListener(this); }
    ~PointerScript() override { controller.removeIdleListener(this); }
    int32_t handleMessage(FMessage& message) override
    {
        if (message.getId() != 1000)
            return 0;
        if (path.empty()) {
            controller.setMouseState(controller.getMousePosition(), 0);
        } else {
            UPoint screen(path.front());
            controller.setMouseState(view.localToScreen(screen), 1);
            path.pop_front();
        }
        return 0;
    }
};

class MatrixViews : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        controller.setMessageSource(&keys);
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 300, 200), "doc");
        window->setDeferDrawing(false);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
        controller.setMessageSource(nullptr);
    }
    UMatrixView* make(int32_t flags, int32_t rows, int32_t height = 100)
    {
        auto* columns = new UColumnList(UColumnList::kMovable);
        columns->addColumn(80, "A");
        columns->addColumn(80, "B");
        definition = new ColourRows;
        auto* view = new UMatrixView(URect(0, 0, 200, height), flags, definition, columns, 0);
        view->setRowHeight(kRowHeight);
        window->addView(view);
        view->setRowCount(rows);
        window->paint(true);
        return view;
    }
    // A click on a row with the modifier keys held (1 Shift, 4 Ctrl) and no drag.
    void click(UMatrixView* view, int32_t row, int32_t modifiers = 0, int32_t button = 1)
    {
        keys.modifiers = modifiers;
        controller.setClickButton(button);
        controller.setMouseState(UPoint(), 0);
        view->getMatrixClient()->onMouseDown(UPoint(10, row * kRowHeight + 5));
        keys.modifiers = 0;
    }
    std::vector<int32_t> selected(UMatrixView* view) const
    {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < view->countRows(); ++r)
            if (view->isRowSelected(r))
                rows.push_back(r);
        return rows;
    }
    void key(UMatrixView* view, uint8_t code, int32_t modifiers = 0)
    {
        keys.modifiers = modifiers;
        UKeyCode k;
        k.code = code;
        view->getMatrixClient()->onKeyDown(k);
        keys.modifiers = 0;
    }
    uint32_t pixel(int32_t x, int32_t y) const { return window->getPixels()->getHandle()->getPixel(x, y) & 0xFFFFFF; }
    void expectTopRow(UMatrixView* view, int32_t top)
    {
        FDependencies::flushDeferred();
        window->paint(true);
        EXPECT_EQ(view->getVerticalOffset(), top * kRowHeight);
        for (int32_t line = 0; line < view->getHeight() / kRowHeight; ++line)
            ASSERT_EQ(pixel(40, line * kRowHeight + 10), rowColour(top + line)) << "top " << top << " line " << line;
    }

    HeldKeys keys;
    UController controller;
    UDocWindow* window = nullptr;
    ColourRows* definition = nullptr;
};

constexpr int32_t kList = UMatrixView::kRowSelection;

} // namespace

TEST_F(MatrixViews, RowCountsKeepASelection)
{
    FRef<UMatrixView> bare = FRef<UMatrixView>::adopt(new UMatrixView(URect(0, 0, 200, 200), 0, new UMatrixDef, nullptr, 0));
    EXPECT_EQ(bare->countColumns(), 1);
    EXPECT_EQ(bare->countRows(), 0);
    bare->setRowHeight(20);
    bare->setRowCount(3);
    URect content;
    EXPECT_EQ(bare->getContentRect(content).getHeight(), 180); // room below the rows

    UMatrixView* view = make(kList | UMatrixView::kSingleSelection | UMatrixView::kKeepSelection, 0);
    view->setRowCount(5);
    EXPECT_EQ(selected(view), std::vector<int32_t>{0});
    EXPECT_EQ(view->getCurrentRow(), 0);
    EXPECT_EQ(view->getAnchorRow(), 0);
    view->setRowCount(3);
    EXPECT_EQ(selected(view), std::vector<int32_t>{0});
    view->setRowCount(5);
    view->selectRow(4);
    view->setRowCount(3); // the selection fell off the end
    EXPECT_EQ(selected(view), std::vector<int32_t>{2});
}

TEST_F(MatrixViews, SelectionOperationsMoveAnchorAndCurrentRow)
{
    UMatrixView* view = make(kList, 8);
    EXPECT_EQ(view->getFirstSelectedRow(), -2);
    view->selectRow(2);
    view->selectRow(5);
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(view->getAnchorRow(), 2);
    EXPECT_EQ(view->getCurrentRow(), 2);
    view->deselectRow(2);
    EXPECT_EQ(view->getCurrentRow(), -1);
    view->selectAll();
    EXPECT_EQ(view->countSelected(), 8);
    view->selectNone();
    EXPECT_EQ(view->countSelected(), 0);
    EXPECT_EQ(view->getCurrentRow(), -1);
    view->selectRow(8); // out of range
    EXPECT_EQ(view->countSelected(), 0);
}

TEST_F(MatrixViews, ClicksSelectRangesWithShiftAndToggleWithCtrl)
{
    UMatrixView* view = make(kList | UMatrixView::kClickKeepsSelection, 8, 200);
    click(view, 2);
    click(view, 5, 1);
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(view->getAnchorRow(), 2);
    click(view, 4, 4);
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 3, 5}));
    click(view, 3, 0, 4); // a right click on a selected row keeps the selection
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 3, 5}));
    click(view, 9); // below the rows: cleared
    EXPECT_TRUE(selected(view).empty());
    EXPECT_EQ(definition->edits.back().second, -1);

    UMatrixView* keeping = make(kList | UMatrixView::kClickKeepsSelection | UMatrixView::kKeepSelection, 8, 200);
    click(keeping, 9);
    EXPECT_EQ(selected(keeping), std::vector<int32_t>{0});
}

TEST_F(MatrixViews, DraggingExtendsAndShrinksTheRange)
{
    UMatrixView* view = make(kList, 10, 200);
    UMatrixClient* client = view->getMatrixClient();
    PointerScript script(controller, *client);
    for (int32_t row : {6, 7, 8, 7, 6})
        script.path.push_back(UPoint(10, row * kRowHeight + 5));
    controller.setClickButton(1);
    UPoint start(10, 5 * kRowHeight + 5);
    controller.setMouseState(client->localToScreen(start), 1);
    client->onMouseDown(UPoint(10, 5 * kRowHeight + 5));
    EXPECT_EQ(selected(view), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(view->getAnchorRow(), 5);
    EXPECT_FALSE(view->isTracking());
}

TEST_F(MatrixViews, KeysMoveTheSelectionAndExtendItWithShift)
{
    UMatrixView* view = make(kList, 20, 100);
    key(view, 14); // Down with nothing selected: the first row
    EXPECT_EQ(selected(view), std::vector<int32_t>{0});
    key(view, 14);
    key(view, 14);
    EXPECT_EQ(selected(view), std::vector<int32_t>{2});
    key(view, 14, 1);
    key(view, 14, 1);
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 3, 4}));
    key(view, 12, 1); // Shift-Up shrinks from the far end
    EXPECT_EQ(selected(view), (std::vector<int32_t>{2, 3}));
    key(view, 9); // End
    EXPECT_EQ(selected(view), std::vector<int32_t>{19});
    expectTopRow(view, 15);
    key(view, 10); // Home
    EXPECT_EQ(selected(view), std::vector<int32_t>{0});
    expectTopRow(view, 0);
    key(view, 16); // PgDown: a page of 5 rows further
    EXPECT_EQ(selected(view), std::vector<int32_t>{5});
}

TEST_F(MatrixViews, TenThousandRowsScrollByWheelAndPage)
{
    UMatrixView* view = make(kList, 10000, 100);
    view->setScrollSteps(0, kRowHeight);
    expectTopRow(view, 0);
    FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
    wheel->setInt("Distance", -2);
    view->handleMessage(*wheel);
    expectTopRow(view, 2);
    EXPECT_TRUE(view->scrollPage(2));
    expectTopRow(view, 7);
    view->setVerticalPosition(9000);
    expectTopRow(view, 9000);
    view->setVerticalPosition(20000);
    expectTopRow(view, 9995);
    view->makeCellVisible(0, 10); // above: it comes in at the top
    expectTopRow(view, 10);
    view->makeCellVisible(0, 42); // below: it ends at the bottom edge
    expectTopRow(view, 38);
}

TEST_F(MatrixViews, SelectAllOverlayOffersWhatTheRowsAllow)
{
    UMatrixView* view = make(kList, 0);
    auto* overlay = new USelectAllNoneView(view, nullptr);
    window->addView(overlay);
    auto request = [&](UContextMenu& menu, bool withWhere) {
        FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(2005));
        message->setObject("ContextMenu", &menu, false);
        UPoint where(5, 5);
        if (withWhere)
            message->setObject("Where", &where, false);
        return overlay->handleMessage(*message);
    };
    auto enabled = [](UContextMenu& menu, int32_t index) { return menu.getMenu()->getItem(index)->isEnabled(); };

    FRef<UContextMenu> none = FRef<UContextMenu>::adopt(new UContextMenu);
    EXPECT_EQ(request(*none, false), -1);
    EXPECT_EQ(none->getMenu()->countItems(), 0);
    FRef<UContextMenu> empty = FRef<UContextMenu>::adopt(new UContextMenu); // no rows: all and none at once
    EXPECT_EQ(request(*empty, true), 1);
    EXPECT_FALSE(enabled(*empty, 0));
    EXPECT_FALSE(enabled(*empty, 1));

    view->setRowCount(4);
    FRef<FMessage> choose = FRef<FMessage>::adopt(new FMessage(1002));
    choose->setInt("Tag", USelectAllNoneView::kSelectAll);
    EXPECT_EQ(overlay->handleMessage(*choose), 1);
    EXPECT_EQ(view->countSelected(), 4);
    FRef<UContextMenu> full = FRef<UContextMenu>::adopt(new UContextMenu);
    full->addItem("Rename", 7);
    request(*full, true);
    ASSERT_EQ(full->getMenu()->countItems(), 4); // a separator after the menu's own entry
    EXPECT_FALSE(enabled(*full, 2));
    EXPECT_TRUE(enabled(*full, 3));
    choose->setInt("Tag", USelectAllNoneView::kSelectNone);
    overlay->handleMessage(*choose);
    EXPECT_EQ(view->countSelected(), 0);

    CmBitSet marks(3); // marks of its own: the list's selection stays as it is
    USelectAllNoneView own(view, &marks);
    choose->setInt("Tag", USelectAllNoneView::kSelectAll);
    own.handleMessage(*choose);
    EXPECT_EQ(marks.countSet(), 3);
    EXPECT_EQ(view->countSelected(), 0);
}

// A view made by class name has neither columns nor a selection yet: letting go of it must not touch
// them.
TEST(MatrixViewByName, IsReleasedWithoutColumnsOrSelection)
{
    const FClass* type = FClassRegistry::get()->find("UMatrixView");
    ASSERT_NE(type, nullptr);
    CmObject* made = type->createObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<UMatrixView*>(made)->getColumnList(), nullptr);
    made->release();
}
