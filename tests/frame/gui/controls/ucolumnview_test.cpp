// Column headers in a headless window: the hover areas of edges and cells, sorting clicks,
// resizing and reordering by dragging (the pointer scripted step by step), and the context menu
// that shows and hides columns.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/ucolumnview.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/windowtestsupport.h"

namespace {

// Moves the pointer one point per idle step (header coordinates) with the left button held, then
// lets go.
struct ColumnViewPointerScript : CmObject {
    UController& controller;
    UView& view;
    std::deque<UPoint> path;
    ColumnViewPointerScript(UController& c, UView& v) : controller(c), view(v) { controller.addIdleListener(this); }
    ~ColumnViewPointerScript() override { controller.removeIdleListener(this); }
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

struct Announcements : CmObject {
    UColumnList& list;
    std::vector<int16_t> flags;
    explicit Announcements(UColumnList& l) : list(l) { list.addDependent(this); }
    ~Announcements() override { list.removeDependent(this); }
    void update(CmObject* sender, int32_t code) override
    {
        if (sender == &list && code == 1)
            flags.push_back(list.flags);
    }
};

class ColumnHeader : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(UOffscreen::createSharedBuffer(400, 300));
        window = open(URect(0, 0, 360, 100), "doc");
        window->setDeferDrawing(false);
        list = new UColumnList(UColumnList::kMovable | UColumnList::kInteractive | UColumnList::kSortable |
                               UColumnList::kHideable);
        list->addColumn(100, "Name", 50);
        list->addColumn(100, "Size", 40);
        list->addColumn(100, "Date", -1, UColumnList::kNotHideable);
        header = new UColumnView(URect(0, 0, 360, 20), list, nullptr);
        window->addView(header);
    }
    void TearDown() override
    {
        list->release();
        WindowTest::TearDown();
        UOffscreen::deleteSharedBuffer();
    }
    // A press at x that the pointer then drags along the path.
    void press(int32_t x, std::vector<int32_t> path)
    {
        ColumnViewPointerScript script(controller, *header);
        for (int32_t px : path)
            script.path.push_back(UPoint(px, 10));
        header->onMouseMove(UPoint(x, 10));
        UPoint screen(x, 10);
        controller.setMouseState(header->localToScreen(screen), path.empty() ? 0 : 1);
        header->onMouseDown(UPoint(x, 10));
    }
    std::string order() const
    {
        std::string names;
        for (int32_t i = 0; i < list->getCount(); ++i)
            names += std::string(i ? " " : "") + list->getColumnAt(i)->name.getText();
        return names;
    }

    UController controller;
    UDocWindow* window = nullptr;
    UColumnList* list = nullptr;
    UColumnView* header = nullptr;
};

} // namespace

TEST_F(ColumnHeader, EdgesResizeAndCellsClick)
{
    struct Case { int32_t x; int32_t resize; int32_t click; };
    for (const Case& c : {Case{98, 0, -1}, Case{103, 0, -1}, Case{96, -1, 0}, Case{150, -1, 1}, Case{297, 2, -1},
                          Case{340, -1, -1}}) {
        header->onMouseMove(UPoint(c.x, 10));
        UColumn* resize = header->getResizeColumn();
        UColumn* click = header->getClickColumn();
        EXPECT_EQ(resize ? resize->number : -1, c.resize) << c.x;
        EXPECT_EQ(click ? click->number : -1, c.click) << c.x;
    }
    header->onMouseExit(UPoint(400, 10));
    EXPECT_EQ(header->getResizeColumn(), nullptr);

    FRef<UColumnList> single = FRef<UColumnList>::adopt(new UColumnList(UColumnList::kMovable | UColumnList::kInteractive));
    single->addColumn(100, "Only");
    header->setColumnList(single.get());
    header->onMouseMove(UPoint(99, 10));
    EXPECT_EQ(header->getResizeColumn(), nullptr);
    header->setColumnList(list);
}

TEST_F(ColumnHeader, ClicksSortAndASecondClickReverses)
{
    Announcements heard(*list);
    press(50, {}); // the sorting column already
    EXPECT_EQ(list->sortingColumn, 0);
    EXPECT_TRUE(list->flags & UColumnList::kDescending);
    press(50, {});
    EXPECT_FALSE(list->flags & UColumnList::kDescending);
    list->flags |= UColumnList::kDescending;
    press(150, {});
    EXPECT_EQ(list->sortingColumn, 1);
    EXPECT_FALSE(list->flags & UColumnList::kDescending);
    ASSERT_EQ(heard.flags.size(), 3u);
    EXPECT_EQ(heard.flags[0] & 0xC0, 0xC0); // sort changed, direction toggled
    EXPECT_EQ(heard.flags[2] & 0xC0, 0x40);
    EXPECT_EQ(list->flags & 0x1C0, 0);
}

TEST_F(ColumnHeader, DraggingAnEdgeResizesDownToTheMinimum)
{
    press(100, {110, 130});
    EXPECT_EQ(list->getColumnByNumber(0)->width, 130);
    press(130, {100, 20});
    EXPECT_EQ(list->getColumnByNumber(0)->width, 50);
}

TEST_F(ColumnHeader, DraggingACellReordersMovableColumns)
{
    list->flags &= ~UColumnList::kSortable; // a click on a cell starts a move
    Announcements heard(*list);
    press(50, {80, 150, 200}); // 150 to the right: behind the next column
    EXPECT_EQ(order(), "Size Name Date");
    press(50, {70, 90}); // less than its own width: the order stays, the change is announced
    EXPECT_EQ(order(), "Size Name Date");
    EXPECT_EQ(heard.flags.size(), 2u);

    list->getColumnByNumber(2)->flags &= ~UColumn::kMovable; // "Date" fixed
    press(150, {200, 260}); // "Name" across "Date"
    EXPECT_EQ(order(), "Size Name Date");
    EXPECT_EQ(heard.flags.size(), 2u);
}

TEST_F(ColumnHeader, ContextMenuShowsAndHidesHideableColumns)
{
    FRef<UContextMenu> menu = FRef<UContextMenu>::adopt(new UContextMenu);
    FRef<FMessage> request = FRef<FMessage>::adopt(new FMessage(2005));
    request->setObject("ContextMenu", menu.get(), false);
    EXPECT_EQ(header->handleMessage(*request), 1);
    ASSERT_EQ(menu->getMenu()->countItems(), 5); // Name, Size, separator, Show All, Hide All
    EXPECT_STREQ(menu->getMenu()->getItem(0)->getText().getText(), "Name");
    EXPECT_TRUE(menu->getMenu()->getItem(0)->isChecked());

    FRef<FMessage> command = FRef<FMessage>::adopt(new FMessage(1002));
    command->setInt("Tag", UColumnView::kColumnItem + 1);
    command->setObject("MenuItem", menu->getMenu()->getItem(1), false);
    EXPECT_EQ(header->handleMessage(*command), 1);
    EXPECT_FALSE(list->getColumnByNumber(1)->isVisible());

    command->setInt("Tag", UColumnView::kHideAll);
    EXPECT_EQ(header->handleMessage(*command), 1);
    EXPECT_EQ(list->countVisible(), 1); // "Date" is not hideable
    command->setInt("Tag", UColumnView::kShowAll);
    header->handleMessage(*command);
    EXPECT_EQ(list->countVisible(), 3);

    list->getColumnByNumber(1)->flags &= ~UColumn::kHideable;
    FRef<UContextMenu> one = FRef<UContextMenu>::adopt(new UContextMenu);
    request->setObject("ContextMenu", one.get(), false);
    EXPECT_EQ(header->handleMessage(*request), 1);
    EXPECT_EQ(one->getMenu()->countItems(), 1);
    list->getColumnByNumber(0)->flags &= ~UColumn::kHideable;
    FRef<UContextMenu> none = FRef<UContextMenu>::adopt(new UContextMenu);
    request->setObject("ContextMenu", none.get(), false);
    EXPECT_EQ(header->handleMessage(*request), 2);
}
