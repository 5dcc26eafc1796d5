// A sorted list of several columns with its header on a real X server (Xvfb): the rows come out in
// the order of the sorting column, a click on another header cell sorts by it, and the window is
// written as a PNG screenshot for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/ucolumnview.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/draw/drawsurface.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

struct FileRow {
    std::string name;
    int32_t size;
    std::string kind;
};

// A file list that sorts itself whenever its column list announces a sort change.
struct FileList : UMatrixDef {
    std::vector<FileRow> rows{{"drums.wav", 48213, "Audio"},  {"bass.mid", 912, "MIDI"},
                              {"vocals.wav", 120455, "Audio"}, {"arrangement.oxp", 30411, "Project"},
                              {"keys.mid", 2048, "MIDI"},     {"mix.wav", 88820, "Audio"}};
    UColumnList* columns = nullptr;

    void sort()
    {
        const int32_t by = columns->sortingColumn;
        const bool descending = columns->flags & UColumnList::kDescending;
        std::stable_sort(rows.begin(), rows.end(), [&](const FileRow& a, const FileRow& b) {
            const bool less = by == 1 ? a.size < b.size : by == 2 ? a.kind < b.kind : a.name < b.name;
            const bool more = by == 1 ? b.size < a.size : by == 2 ? b.kind < a.kind : b.name < a.name;
            return descending ? more : less;
        });
    }
    void update(CmObject* sender, int32_t code) override
    {
        if (sender == columns && code == 1 && (columns->flags & UColumnList::kSortChanged))
            sort();
    }
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override
    {
        const FileRow& file = rows[static_cast<size_t>(row)];
        const std::string text = column == 0 ? file.name : column == 1 ? std::to_string(file.size) : file.kind;
        port.drawText(text.c_str(), cell, 1, 5);
        return true;
    }
};

class ListOnX11 : public xtest::X11FrameTest {
protected:
    ListOnX11() : X11FrameTest("List X11 Tests", "OxbeamXList") {}
};

TEST_F(ListOnX11, ASortedListShowsItsRowsInOrder)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(20, 20, 460, 220), UWindow::kResizable, "Files");
    auto* columns = new UColumnList(UColumnList::kMovable | UColumnList::kInteractive | UColumnList::kSortable);
    columns->addColumn(180, "Name");
    columns->addColumn(100, "Size");
    columns->addColumn(120, "Kind");
    columns->setSortingColumn(1);
    columns->flags |= UColumnList::kDescending;
    auto* files = new FileList;
    files->columns = columns;
    files->sort();
    auto* list = new UMatrixView(URect(0, 0, 440, 200),
                                 UMatrixView::kRowSelection | UMatrixView::kHorizontalGrid | UMatrixView::kVerticalGrid |
                                     UScrollView::kTopInset | UScrollView::kVerticalBar,
                                 files, columns, 20);
    columns->addDependent(files); // the content re-sorts when the header changes the sorting
    list->setRowHeight(20);
    window->addView(list);
    list->setRowCount(static_cast<int32_t>(files->rows.size()));
    list->selectRow(1);
    window->show();
    run(300);

    EXPECT_EQ(files->rows.front().name, "vocals.wav"); // largest first
    EXPECT_EQ(files->rows.back().name, "bass.mid");
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "sorted-list.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    // A click on the "Name" header cell sorts by name, ascending.
    auto* header = static_cast<UColumnView*>(list->getHeaderView());
    header->onMouseMove(UPoint(60, 10));
    header->onMouseDown(UPoint(60, 10));
    EXPECT_EQ(columns->sortingColumn, 0);
    EXPECT_EQ(files->rows.front().name, "arrangement.oxp");
    run(200);
    auto byName = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(byName);
    EXPECT_TRUE(byName->writePng((xtest::outputFolder() / "sorted-list-by-name.png").c_str()));
    columns->removeDependent(files);
}

} // namespace
