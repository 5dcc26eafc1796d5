// Scrolling a list of 100,000 rows on the headless window layer: one step (a row, blitted) or one
// page (drawn anew) per iteration, including the delivery of the change and the window's paint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "frame/values/uscrollvalue.h"
#include "platform/registry/registry.h"

namespace {

constexpr int32_t kRows = 100000;

// Three cells a row: a coloured block and two texts.
struct BenchRows : UMatrixDef {
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override
    {
        if (column == 0) {
            port.setBrush(UBrush(UColor(static_cast<unsigned>(0x204060 + (row & 0xFF)))));
            port.fillRect(cell);
            return true;
        }
        char text[32];
        std::snprintf(text, sizeof text, column == 1 ? "Row %d" : "%d bytes", row);
        port.drawText(text, cell, 1, 5);
        return true;
    }
};

void scrollList(benchmark::State& state, int32_t direction)
{
    std::string home = (std::filesystem::temp_directory_path() / "oxbeam-bench-XXXXXX").string();
    if (::mkdtemp(home.data()))
        ::setenv("OXBEAM_HOME", home.c_str(), 1);
    platform::Registry::get().reset();
    FDefaultPool pool;
    pool.open("Defaults", "Bench", 1);
    FDefaultPool::setGlobal(&pool);
    UDesktop::setMonitors({{URect(0, 0, 1024, 768), URect(0, 0, 1024, 728), true}});
    UDesktop::setFrameClientSize(800, 600);
    auto* desktop = new UDesktop;
    UOffscreen::createSharedBuffer(1024, 768);
    {
        auto* window = new UDocWindow(URect(0, 0, 600, 500), 0x1 | 0x4 | 0x8, "Bench List");
        window->show();
        window->setDeferDrawing(false);
        auto* columns = new UColumnList(UColumnList::kMovable | UColumnList::kInteractive);
        columns->addColumn(60, "Colour");
        columns->addColumn(200, "Name");
        columns->addColumn(200, "Size");
        auto* list = new UMatrixView(URect(0, 0, 560, 480), UMatrixView::kRowSelection | UScrollView::kTopInset,
                                     new BenchRows, columns, 20);
        list->setRowHeight(18);
        list->setScrollSteps(0, 18);
        window->addView(list);
        list->setRowCount(kRows);
        window->paint(true);
        const int32_t last = list->getVerticalScrollValue()->getMax();
        int32_t position = 0;
        for (auto _ : state) {
            position = position + direction > last ? 0 : position + direction;
            list->setVerticalPosition(position);
            FDependencies::flushDeferred();
            window->paint(true);
        }
        state.counters["rows"] = kRows;
        desktop->closeAllWindows();
    }
    UOffscreen::deleteSharedBuffer();
    desktop->release();
    FDefaultPool::setGlobal(nullptr);
    std::filesystem::remove_all(home);
}

void BM_ListScrollByRow(benchmark::State& state) { scrollList(state, 1); }
void BM_ListScrollByPage(benchmark::State& state) { scrollList(state, 25); }
BENCHMARK(BM_ListScrollByRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListScrollByPage)->Unit(benchmark::kMicrosecond);

} // namespace
