// An event editor view on a real X server (Xvfb): notes in value rows, some selected (with size
// handles), one muted, one coloured and two locked, written as a PNG screenshot for a person to look
// at; a few pixels are checked where the selection and the lock mark must show.
#include <gtest/gtest.h>

#include <filesystem>

#include "eventviewfixture.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/meventselection.h"

namespace {

class EventViewOnX11 : public xtest::X11FrameTest {
protected:
    EventViewOnX11() : X11FrameTest("Event View X11 Tests", "OxbeamXEvents") {}
};

// A small padlock: a yellow body under a dark shackle.
UBitmap* makeLock(UView* view)
{
    auto* lock = new UBitmap(UPoint(9, 11));
    UDrawPort port(view, new UOffscreen(lock), nullptr, 0);
    port.setBrush(UBrush(UColor(0xFFFFFFu)));
    port.fillRect(URect(0, 0, 9, 11));
    port.setPen(0);
    port.frameRect(URect(2, 0, 7, 6));
    port.setBrush(UBrush(UColor(0xE0B020u)));
    port.fillRect(URect(0, 5, 9, 11));
    return lock;
}

} // namespace

TEST_F(EventViewOnX11, SelectedMutedColouredAndLockedNotesAreDrawn)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    EventViewFixture f;
    // Rows of 20 pixels are easier to see: two values per note.
    std::vector<NoteEvent*> notes;
    for (int32_t i = 0; i < 24; ++i) {
        auto* note = new NoteEvent(0.25 + i * 0.3, i % 3 == 0 ? 0.9 : 0.45, 2 + (i * 5) % 34);
        notes.push_back(note);
        fillNode(*f.node, {note});
    }
    auto* tall = new NoteEvent(2.2, 1.3, -1); // a whole-height event, large enough for handles
    fillNode(*f.node, {tall});
    f.viewer->setEventImage(new MEventImage(f.viewer));
    FRef<UBitmap> lock = FRef<UBitmap>::adopt(makeLock(f.viewer));
    MEventImage::setLockBitmap(lock.get());
    notes[3]->setFlag(MEvent::kPositionLocked, true);
    notes[9]->setFlag(MEvent::kSizeLocked, true);
    notes[5]->setMuted(true);
    notes[6]->getAttributes().setInt64(MEventImage::kColorId, 0x4AB5E7);
    notes[12]->getAttributes().setInt64(MEventImage::kColorId, 0xE76B4A);
    GSelection* selection = f.viewer->getSelection();
    for (MEvent* event : {static_cast<MEvent*>(notes[1]), static_cast<MEvent*>(notes[3]),
                          static_cast<MEvent*>(notes[5]), static_cast<MEvent*>(tall)})
        selection->add(event);
    ASSERT_EQ(selection->getCount(), 4);

    f.viewer->retain(); // the window's view tree takes one reference
    auto* window = new UDocWindow(URect(20, 20, 840, 440), UWindow::kResizable, "Event View");
    window->addView(f.viewer);
    window->show();
    run(300);
    f.viewer->invalidate();
    run(200);

    system->presentAll();
    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "event-view.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    // The selection's frames and handles show in red and the lock marks in their yellow.
    auto inWindow = system->readPixels(window->getLayerWindow());
    ASSERT_TRUE(inWindow);
    int reds = 0;
    int locks = 0;
    for (int32_t y = 0; y < inWindow->getHeight(); ++y)
        for (int32_t x = 0; x < inWindow->getWidth(); ++x) {
            const uint32_t pixel = inWindow->getPixel(x, y) & 0xFFFFFF;
            reds += pixel == UColor(12).getRGB();
            locks += pixel == 0xE0B020u;
        }
    EXPECT_GT(reds, 2 * 64) << "two handles of 8 x 8 and the frames";
    EXPECT_GE(locks, 2 * 9 * 5);
    MEventImage::setLockBitmap(nullptr);
    window->close();
}
