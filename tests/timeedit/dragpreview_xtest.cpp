// The live drag preview on a real X server (Xvfb): five selected notes drawn where a drag would put
// them, written as a PNG screenshot for a person to look at; the notes themselves stay in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "eventviewfixture.h"
#include "frame/gui/controls/udragpack.h"
#include "frame/gui/core/udocwindow.h"
#include "support/x11frametest.h"
#include "timeedit/meventdragfeedback.h"
#include "timeedit/meventimage.h"

namespace {

class DragPreviewOnX11 : public xtest::X11FrameTest {
protected:
    DragPreviewOnX11() : X11FrameTest("Drag Preview X11 Tests", "OxbeamXDrag") {}
};

} // namespace

TEST_F(DragPreviewOnX11, SelectedNotesAreDrawnAtTheirNewPlacesWithoutMoving)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    EventViewFixture f;
    std::vector<NoteEvent*> notes;
    for (int32_t i = 0; i < 12; ++i) {
        notes.push_back(new NoteEvent(0.5 + i * 0.5, 0.4, 3 + (i * 7) % 20));
        fillNode(*f.node, {notes.back()});
    }
    f.viewer->setEventImage(new MEventImage(f.viewer));
    for (int32_t i = 2; i < 7; ++i)
        f.viewer->selectEvent(notes[size_t(i)], true);

    f.viewer->retain(); // the window's view tree takes one reference
    auto* window = new UDocWindow(URect(20, 20, 840, 440), UWindow::kResizable, "Drag Preview");
    window->addView(f.viewer);
    window->show();
    run(300);
    f.viewer->invalidate();
    run(200);

    std::vector<std::pair<double, int32_t>> before;
    for (NoteEvent* note : notes)
        before.emplace_back(note->getStart(), note->getVerticalValue());
    UDragPack pack(nullptr, f.viewer, 0);
    ASSERT_TRUE(f.viewer->onDragEnter(&pack, UPoint(200, 100)));
    auto* preview = dynamic_cast<MEventMoveFeedback*>(pack.getFeedback());
    ASSERT_NE(preview, nullptr);
    // 1.5 s later and 8 rows further down.
    preview->setPointer(UPoint(pack.getStartPoint().x + 150, pack.getStartPoint().y + 80));
    URect drawn;
    preview->computeFeedback(pack, drawn, true);
    EXPECT_FALSE(drawn.isEmpty());

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "drag-preview.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    std::vector<std::pair<double, int32_t>> after;
    for (NoteEvent* note : notes)
        after.emplace_back(note->getStart(), note->getVerticalValue());
    EXPECT_EQ(after, before) << "the preview moves no note";
    window->close();
}
