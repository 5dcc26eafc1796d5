// The live drag preview on a real X server (Xvfb): five selected notes drawn where a drag would put
// them, written as a PNG screenshot for a person to look at; the notes themselves stay in place.
#include <gtest/gtest.h>

#include <filesystem>

#include "eventviewfixture.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udragpack.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventdragfeedback.h"
#include "timeedit/editors/meventimage.h"

namespace {

class DragPreviewOnX11 : public xtest::X11FrameTest {
protected:
    DragPreviewOnX11() : X11FrameTest("Drag Preview X11 Tests", "OxbeamXDrag") {}
};

// Views draw only while they paint here, so the preview is drawn at the end of each paint.
class PreviewViewer : public GridViewer {
public:
    using GridViewer::GridViewer;
    bool draw(const URect& update) override
    {
        const bool drawn = GridViewer::draw(update);
        if (preview && pack)
            preview->computeFeedback(*pack, lastPreview, true);
        return drawn;
    }
    MEventMoveFeedback* preview = nullptr; // owned by the pack
    UDragPack* pack = nullptr;
    URect lastPreview;
};

} // namespace

TEST_F(DragPreviewOnX11, SelectedNotesAreDrawnAtTheirNewPlacesWithoutMoving)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    EventViewFixture f;
    auto* viewer = new PreviewViewer(URect(0, 0, 800, 400), f.context.get());
    viewer->setTimeScale(f.scale.get());
    std::vector<NoteEvent*> notes;
    for (int32_t i = 0; i < 12; ++i) {
        notes.push_back(new NoteEvent(0.5 + i * 0.5, 0.4, 3 + (i * 7) % 20));
        fillNode(*f.node, {notes.back()});
    }
    viewer->setEventImage(new MEventImage(viewer));
    for (int32_t i = 2; i < 7; ++i)
        viewer->selectEvent(notes[size_t(i)], true);

    auto* window = new UDocWindow(URect(20, 20, 840, 440), UWindow::kResizable, "Drag Preview");
    window->addView(viewer); // the window's view tree takes over the reference
    window->show();
    run(300);

    std::vector<std::pair<double, int32_t>> before;
    for (NoteEvent* note : notes)
        before.emplace_back(note->getStart(), note->getVerticalValue());
    UDragPack pack(nullptr, viewer, 0);
    ASSERT_TRUE(viewer->onDragEnter(&pack, UPoint(200, 100)));
    viewer->preview = dynamic_cast<MEventMoveFeedback*>(pack.getFeedback());
    ASSERT_NE(viewer->preview, nullptr);
    viewer->pack = &pack;
    // 1.5 s later on the same rows.
    viewer->preview->setPointer(UPoint(pack.getStartPoint().x + 150, pack.getStartPoint().y));
    viewer->invalidate();
    run(300);
    EXPECT_FALSE(viewer->lastPreview.isEmpty());

    system->presentAll();
    auto shot = system->readPixels(window->getLayerWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "drag-preview.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    std::vector<std::pair<double, int32_t>> after;
    for (NoteEvent* note : notes)
        after.emplace_back(note->getStart(), note->getVerticalValue());
    EXPECT_EQ(after, before) << "the preview moves no note";
    viewer->preview = nullptr;
    viewer->pack = nullptr;
    window->close();
}
